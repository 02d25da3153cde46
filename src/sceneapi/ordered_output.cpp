// The scene's bytes kept in call order while worker threads format large number arrays.
#include "sceneapi/ordered_output.h"

#include "platform/environment.h"
#include "sceneapi/value_encoding.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace qor {
namespace {

// The stream gets its bytes in writes of about this size: each write costs the system the same
// whatever its size, and formatted pieces of this size stay in the cache until they are copied.
constexpr size_t piece_room = 1 << 20;
// What a batch may take: each thread's share, but never so little that handing batches around
// costs more than formatting them.
constexpr size_t room_per_thread = 128 << 10;
constexpr size_t least_batch_room = 2 << 20;
// Batches that may be sent and not yet written: while a thread the system holds back keeps one
// from being written, the others format the next ones. With the filling one, bounds the memory.
constexpr size_t batches_in_flight = 4;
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

size_t element_room(const value_code::description& code, std::string_view indentation) {
    return value_encoding::max_element_length(code) + indentation.size();
}

} // namespace

void OrderedOutput::Room::make(size_t least) {
    if (size < least) {
        const size_t grown = std::max(least, 2 * size);
        bytes.reset();
        bytes = std::make_unique_for_overwrite<char[]>(grown);
        size = grown;
    }
}

void OrderedOutput::StreamBuffer::write(const char* bytes, size_t size) {
    if (stream_ && size > 0 && std::fwrite(bytes, 1, size, stream_) != size) {
        int none = 0;
        error_.compare_exchange_strong(none, errno != 0 ? errno : EIO);
    }
}

void OrderedOutput::StreamBuffer::put(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (bytes.size() >= piece_room) {
        drain();
        write(bytes.data(), bytes.size());
        return;
    }
    char* at = room_for(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    commit(at + bytes.size());
}

char* OrderedOutput::StreamBuffer::room_for(size_t room) {
    if (buffer_.size - used_ < room) {
        drain();
        buffer_.make(std::max(room, 2 * piece_room));
    }
    return buffer_.bytes.get() + used_;
}

void OrderedOutput::StreamBuffer::commit(const char* end) {
    used_ = static_cast<size_t>(end - buffer_.bytes.get());
    if (used_ >= piece_room) {
        drain();
    }
}

void OrderedOutput::StreamBuffer::drain() {
    write(buffer_.bytes.get(), used_);
    used_ = 0;
}

OrderedOutput::OrderedOutput(std::FILE* stream, unsigned threads)
    : stream_(stream), threads_(std::clamp(threads, 1u, most_threads)),
      batch_room_(std::max(least_batch_room, threads_ * room_per_thread)), buffer_(stream) {
    if (threads_ > 1) {
        for (size_t i = 0; i <= batches_in_flight; ++i) {
            batches_.push_back(std::make_unique<Batch>());
            free_.push_back(batches_.back().get());
        }
        filling_ = free_.back();
        free_.pop_back();
    }
}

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

void OrderedOutput::write(std::string_view bytes) {
    if (!stream_) {
        return;
    }
    if (threads_ == 1) {
        buffer_.put(bytes);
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
    const size_t room = size_t{count} * element_room(code, indentation);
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
    const uint32_t per_batch = elements_in(batch_room_, element_room(code, indentation));
    for (uint32_t first = 0; first < count;) {
        const uint32_t last = range_end(first, per_batch, count);
        queue(code, elements, first, last, count, indentation);
        send();
        first = last;
    }
    // Formatted is enough: the text no longer needs the caller's memory.
    std::unique_lock<std::mutex> lock(mutex_);
    help_until(lock, [this] {
        return std::all_of(sent_.begin(), sent_.end(),
                           [](const Batch* batch) { return batch->unformatted == 0; });
    });
}

void OrderedOutput::write_at_once(const value_code::description& code, const void* elements,
                                  uint32_t count, std::string_view indentation) {
    const size_t room = element_room(code, indentation);
    const uint32_t per_piece = elements_in(piece_room, room);
    for (uint32_t first = 0; first < count;) {
        const uint32_t last = range_end(first, per_piece, count);
        char* at = buffer_.room_for((last - first) * room);
        buffer_.commit(
            value_encoding::format_elements(at, code, elements, first, last, count, indentation));
        first = last;
    }
}

void OrderedOutput::queue(const value_code::description& code, const void* elements, uint32_t first,
                          uint32_t last, uint32_t count, std::string_view indentation) {
    Batch& batch = *filling_;
    const size_t room = element_room(code, indentation);
    const uint32_t per_task = elements_in(task_room, room);
    const size_t text_begin = batch.text_size;
    const size_t tasks = (last - first) / per_task + 2;
    // Everything that may fail to allocate comes first, so that a failure leaves the batch whole;
    // the text is sized by the caller, so that the workers never allocate. Nothing is formatted
    // into it before the batch is sent, so a larger one need not keep what the smaller held.
    batch.tasks.reserve(batch.tasks.size() + tasks);
    batch.text.make(text_begin + (last - first) * room);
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
        text_end += (end - at) * room;
        task.text_end = text_end;
        at = end;
    }
    batch.text_size = text_end;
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
    std::unique_lock<std::mutex> lock(mutex_);
    batch.next_task = 0;
    batch.unformatted = batch.tasks.size();
    sent_.push_back(&batch);
    if (workers_.empty() || batch.tasks.empty()) {
        // With no thread from the system the caller does the work itself; bytes alone need none.
        help_until(lock, [&] { return batch.unformatted == 0; });
        write_formatted_locked(lock);
    } else {
        wake_.notify_all();
    }
    help_until(lock, [this] { return !free_.empty(); });
    filling_ = free_.back();
    free_.pop_back();
}

OrderedOutput::Batch* OrderedOutput::unclaimed_locked() {
    for (Batch* batch : sent_) {
        if (batch->next_task.load() < batch->tasks.size()) {
            return batch;
        }
    }
    return nullptr;
}

template <class Done>
void OrderedOutput::help_until(std::unique_lock<std::mutex>& lock, Done done) {
    while (!done()) {
        if (Batch* batch = unclaimed_locked()) {
            take_part(lock, *batch);
        } else {
            done_.wait(lock);
        }
    }
}

void OrderedOutput::take_part(std::unique_lock<std::mutex>& lock, Batch& batch) {
    ++batch.participants;
    lock.unlock();
    const size_t formatted = format_claimed(batch);
    lock.lock();
    --batch.participants;
    batch.unformatted -= formatted;
    if (formatted > 0 && batch.unformatted == 0) {
        done_.notify_all();
        write_formatted_locked(lock);
    }
    if (batch.written && batch.participants == 0) {
        free_locked(batch);
    }
}

void OrderedOutput::write_formatted_locked(std::unique_lock<std::mutex>& lock) {
    if (writing_) {
        // The thread writing finds this batch when it looks at the head again.
        return;
    }
    writing_ = true;
    while (!sent_.empty() && sent_.front()->unformatted == 0) {
        Batch* batch = sent_.front();
        lock.unlock();
        put_batch(*batch);
        lock.lock();
        sent_.pop_front();
        batch->written = true;
        // A thread that joined it late may still be looking for a task in it.
        if (batch->participants == 0) {
            free_locked(*batch);
        }
    }
    writing_ = false;
    done_.notify_all();
}

void OrderedOutput::free_locked(Batch& batch) {
    batch.tasks.clear();
    batch.tail.clear();
    batch.copies.clear();
    batch.indentations.clear();
    batch.text_size = 0;
    batch.room = 0;
    batch.written = false;
    free_.push_back(&batch);
    done_.notify_all();
}

void OrderedOutput::flush() {
    if (threads_ > 1) {
        send();
        std::unique_lock<std::mutex> lock(mutex_);
        help_until(lock, [this] { return all_written_locked(); });
    }
    buffer_.drain();
}

size_t OrderedOutput::format_claimed(Batch& batch) {
    size_t formatted = 0;
    for (;; ++formatted) {
        const size_t index = batch.next_task.fetch_add(1);
        if (index >= batch.tasks.size()) {
            return formatted;
        }
        Task& task = batch.tasks[index];
        const char* end = value_encoding::format_elements(
            batch.text.bytes.get() + task.text_begin, *task.code, task.elements, task.first,
            task.last, task.count,
            std::string_view(batch.indentations)
                .substr(task.indentation_begin, task.indentation_size));
        task.text_end = static_cast<size_t>(end - batch.text.bytes.get());
    }
}

void OrderedOutput::put_batch(Batch& batch) {
    for (const Task& task : batch.tasks) {
        buffer_.put(task.before);
        buffer_.put(std::string_view(batch.text.bytes.get() + task.text_begin,
                                     task.text_end - task.text_begin));
    }
    buffer_.put(batch.tail);
}

void OrderedOutput::start_workers() {
    for (unsigned i = 1; i < threads_; ++i) {
        try {
            workers_.emplace_back([this] {
                std::unique_lock<std::mutex> lock(mutex_);
                for (;;) {
                    Batch* batch = nullptr;
                    wake_.wait(
                        lock, [&] { return stopping_ || (batch = unclaimed_locked()) != nullptr; });
                    if (stopping_) {
                        return;
                    }
                    take_part(lock, *batch);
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
