#include "sceneapi/ordered_output.h"

#include "platform/environment.h"
#include "sceneapi/value_encoding.h"
#include <cerrno>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <system_error>

namespace qor {
namespace {

// Text formatted at once is handed to the stream in pieces of about this size.
constexpr size_t piece_room = 1 << 20;
// What a batch may take: each thread's share, but never so little that handing batches around
// costs more than formatting them. Bounds the memory the two batches hold.
constexpr size_t room_per_thread = 128 << 10;
constexpr size_t least_batch_room = 2 << 20;
// The largest task, so that the threads of a batch finish close together.
constexpr size_t task_room = 32 << 10;
constexpr unsigned most_threads = 256;

/// A whole number of lines of elements that fit about `room` bytes.
uint32_t elements_in(size_t room, size_t element_room) {
    using value_encoding::elements_per_line;
    const size_t lines = std::max<size_t>(1, room / element_room / elements_per_line);
    return static_cast<uint32_t>(std::min<size_t>(elements_per_line * lines, UINT32_MAX / 2));
}

/// The end of the range that starts at `first`: ranges end where a line of the array text ends
/// (see `value_encoding::elements_per_line`).
uint32_t range_end(uint32_t first, uint32_t elements, uint32_t count) {
    const uint32_t end = first == 0 ? elements + 1 : first + elements;
    return end < first || end > count ? count : end;
}

} // namespace

OrderedOutput::OrderedOutput(std::FILE* stream, unsigned threads)
    : stream_(stream), threads_(std::clamp(threads, 1u, most_threads)),
      batch_room_(std::max(least_batch_room, threads_ * room_per_thread)) {}

OrderedOutput::~OrderedOutput() {
    flush();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void OrderedOutput::put(std::string_view bytes) {
    if (stream_ && !bytes.empty() &&
        std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        int none = 0;
        write_error_.compare_exchange_strong(none, errno != 0 ? errno : EIO);
    }
}

void OrderedOutput::write(std::string_view bytes) {
    if (threads_ == 1) {
        put(bytes);
        return;
    }
    if (!stream_) {
        return;
    }
    filling_->tail.append(bytes);
    filling_->room += bytes.size();
    if (filling_->room >= batch_room_) {
        send();
    }
}

void OrderedOutput::write_elements(const value_code::description& code, const void* elements,
                                   uint32_t count, std::string_view indentation) {
    if (!stream_ || count == 0) {
        return;
    }
    if (threads_ == 1) {
        write_at_once(code, elements, count, indentation);
        return;
    }
    const size_t element_room = value_encoding::max_element_length(code) + indentation.size();
    const size_t room = size_t{count} * element_room;
    if (filling_->room + room > batch_room_) {
        send();
    }
    if (room <= batch_room_ / 2) {
        // Small arrays wait for their batch in a copy: the caller's memory may be gone by then.
        std::vector<char>& copies = filling_->copies;
        if (copies.capacity() < batch_room_) {
            copies.reserve(batch_room_);
        }
        const size_t at = copies.size();
        const char* bytes = static_cast<const char*>(elements);
        copies.insert(copies.end(), bytes, bytes + size_t{count} * code.bytes);
        queue(code, copies.data() + at, 0, count, count, indentation);
        return;
    }
    // A large array is formatted from the caller's memory, a batch at a time, before returning.
    const uint32_t per_batch = elements_in(batch_room_, element_room);
    for (uint32_t first = 0; first < count;) {
        const uint32_t last = range_end(first, per_batch, count);
        queue(code, elements, first, last, count, indentation);
        send();
        first = last;
    }
    // Formatted is enough: the text no longer needs the caller's memory.
    help_and_wait([this] { return in_flight_ == nullptr; });
}

void OrderedOutput::write_at_once(const value_code::description& code, const void* elements,
                                  uint32_t count, std::string_view indentation) {
    const size_t element_room = value_encoding::max_element_length(code) + indentation.size();
    const uint32_t per_piece = elements_in(piece_room, element_room);
    for (uint32_t first = 0; first < count;) {
        const uint32_t last = range_end(first, per_piece, count);
        text_.resize(std::max(text_.size(), (last - first) * element_room));
        const char* end = value_encoding::format_elements(text_.data(), code, elements, first, last,
                                                          count, indentation);
        put(std::string_view(text_.data(), static_cast<size_t>(end - text_.data())));
        first = last;
    }
}

void OrderedOutput::queue(const value_code::description& code, const void* elements, uint32_t first,
                          uint32_t last, uint32_t count, std::string_view indentation) {
    Batch& batch = *filling_;
    const size_t element_room = value_encoding::max_element_length(code) + indentation.size();
    const uint32_t per_task = elements_in(task_room, element_room);
    const size_t text_begin = batch.tasks.empty() ? 0 : batch.tasks.back().text_end;
    const size_t tasks = (last - first) / per_task + 2;
    // Everything that may fail to allocate comes first, so that a failure leaves the batch whole;
    // the text is sized by the caller, so that the workers never allocate.
    batch.tasks.reserve(batch.tasks.size() + tasks);
    batch.text.resize(std::max(batch.text.size(), text_begin + (last - first) * element_room));
    const size_t indentation_begin = batch.indentations.size();
    batch.indentations.append(indentation);
    size_t text_end = text_begin;
    for (uint32_t at = first; at < last;) {
        const uint32_t end = std::min(range_end(at, per_task, count), last);
        Task& task = batch.tasks.emplace_back();
        task.before.swap(batch.tail);
        task.code = &code;
        task.elements = elements;
        task.first = at;
        task.last = end;
        task.count = count;
        task.indentation_begin = indentation_begin;
        task.indentation_size = indentation.size();
        task.text_begin = text_end;
        text_end += (end - at) * element_room;
        task.text_end = text_end;
        at = end;
    }
    batch.room += text_end - text_begin;
}

void OrderedOutput::send() {
    Batch& batch = *filling_;
    if (batch.tasks.empty() && batch.tail.empty()) {
        return;
    }
    if (workers_.empty()) {
        start_workers();
    }
    if (workers_.empty()) {
        // The system gave no thread: the caller does the work itself.
        format_claimed(batch);
        put_batch(batch);
        return;
    }
    help_and_wait([this] { return in_flight_ == nullptr; });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.next_task = 0;
        batch.participants = 0;
        batch.completing = false;
        in_flight_ = &batch;
        ++generation_;
    }
    wake_.notify_all();
    // The batch sent two sends ago is free: the one sent last could take the formatting slot only
    // once that one was in the stream.
    filling_ = &batches_[(filling_ - batches_ + 1) % std::size(batches_)];
}

OrderedOutput::Batch* OrderedOutput::join_locked() {
    if (!in_flight_ || in_flight_->completing) {
        return nullptr;
    }
    ++in_flight_->participants;
    return in_flight_;
}

void OrderedOutput::take_part(Batch& batch) {
    format_claimed(batch);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A participant leaves only when every task is claimed: the last to leave finds them all
        // formatted.
        if (--batch.participants > 0) {
            return;
        }
        batch.completing = true;
        // Batches reach the stream in the order they were sent; the next one may be formatted
        // while this one is written.
        done_.wait(lock, [this] { return writing_ == nullptr; });
        writing_ = &batch;
        in_flight_ = nullptr;
    }
    done_.notify_all();
    put_batch(batch);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writing_ = nullptr;
    }
    done_.notify_all();
}

void OrderedOutput::help_and_wait(const std::function<bool()>& done) {
    Batch* batch = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch = join_locked();
    }
    if (batch) {
        take_part(*batch);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, done);
}

void OrderedOutput::flush() {
    if (threads_ > 1) {
        send();
        help_and_wait([this] { return in_flight_ == nullptr && writing_ == nullptr; });
    }
}

void OrderedOutput::format_claimed(Batch& batch) {
    for (;;) {
        const size_t index = batch.next_task.fetch_add(1);
        if (index >= batch.tasks.size()) {
            return;
        }
        Task& task = batch.tasks[index];
        const char* end = value_encoding::format_elements(
            batch.text.data() + task.text_begin, *task.code, task.elements, task.first, task.last,
            task.count,
            std::string_view(batch.indentations)
                .substr(task.indentation_begin, task.indentation_size));
        task.text_end = static_cast<size_t>(end - batch.text.data());
    }
}

void OrderedOutput::put_batch(Batch& batch) {
    for (const Task& task : batch.tasks) {
        put(task.before);
        put(std::string_view(batch.text.data() + task.text_begin, task.text_end - task.text_begin));
    }
    put(batch.tail);
    batch.tasks.clear();
    batch.tail.clear();
    batch.copies.clear();
    batch.indentations.clear();
    batch.room = 0;
}

void OrderedOutput::start_workers() {
    for (unsigned i = 1; i < threads_; ++i) {
        try {
            workers_.emplace_back([this] {
                uint64_t seen = 0;
                for (;;) {
                    Batch* batch = nullptr;
                    {
                        std::unique_lock<std::mutex> lock(mutex_);
                        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
                        if (stopping_) {
                            return;
                        }
                        seen = generation_;
                        // Null when the others finished the batch before this one woke.
                        batch = join_locked();
                    }
                    if (batch) {
                        take_part(*batch);
                    }
                }
            });
        } catch (const std::system_error&) {
            // The system gives no more threads: the ones there are do the work.
            break;
        }
    }
}

unsigned export_threads() {
    if (const auto setting = platform::environment_variable("NIMBREL_EXPORT_THREADS")) {
        unsigned threads = 0;
        const char* end = setting->data() + setting->size();
        const auto [rest, error] = std::from_chars(setting->data(), end, threads);
        if (error == std::errc() && rest == end && threads > 0) {
            return std::min(threads, most_threads);
        }
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace qor
