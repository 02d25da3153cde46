// The scene file's bytes on their way to the stream: number arrays may be formatted on worker
// threads, and everything reaches the stream in the order it was written.
#pragma once

#include "sceneapi/value_codes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qor {

/// With one thread every write goes to the stream at once. With more, the bytes and copies of the
/// arrays gather in a batch of bounded size; a full batch goes to the workers, which format its
/// arrays and hand it to the stream while the caller fills the next one and the one before may
/// still be written. The workers touch only the batches, never the caller's memory after the call
/// that handed it over returned.
class OrderedOutput {
public:
    /// A null stream takes nothing. `threads` counts the caller's own, which fills the batches
    /// while the others format them; 0 is taken as 1.
    OrderedOutput(std::FILE* stream, unsigned threads);
    /// Hands what is pending to the stream and ends the workers.
    ~OrderedOutput();
    OrderedOutput(const OrderedOutput&) = delete;
    OrderedOutput& operator=(const OrderedOutput&) = delete;

    void write(std::string_view bytes);
    /// The elements of a number array as `value_encoding::format_elements` writes them; the
    /// caller's memory is read only during the call.
    void write_elements(const value_code::description& code, const void* elements, uint32_t count,
                        std::string_view indentation);
    /// Returns once everything written so far is in the stream.
    void flush();
    /// The error number of the first write the stream refused; 0 while none was.
    int write_error() const { return write_error_.load(); }

private:
    /// A range of one array's elements, preceded by the bytes written before it.
    struct Task {
        std::string before;
        const value_code::description* code;
        const void* elements;
        uint32_t first;
        uint32_t last;
        uint32_t count;
        size_t indentation_begin; ///< in the batch's indentations
        size_t indentation_size;
        size_t text_begin; ///< where its text goes in the batch's text
        size_t text_end;   ///< the end of its room until it is formatted, then of its text
    };

    struct Batch {
        std::vector<Task> tasks;
        std::string tail; ///< the bytes after the last task
        std::vector<char> copies;
        std::string indentations;
        std::vector<char> text;
        size_t room = 0; ///< what its bytes and text may take
        std::atomic<size_t> next_task = 0;
        unsigned participants = 0; ///< threads formatting it while in flight
        bool completing = false;   ///< its last participant is handing it to the stream
    };

    void put(std::string_view bytes);
    void write_at_once(const value_code::description& code, const void* elements, uint32_t count,
                       std::string_view indentation);
    /// Elements [first, last) of the array as tasks of the filling batch.
    void queue(const value_code::description& code, const void* elements, uint32_t first,
               uint32_t last, uint32_t count, std::string_view indentation);
    /// Hands the filling batch to the workers and starts filling the other one.
    void send();
    /// Helps to format the batch in flight, then waits until `done` holds.
    void help_and_wait(const std::function<bool()>& done);
    /// The batch in flight with one more participant, or null when it takes none any more.
    Batch* join_locked();
    /// Formats what is left of the batch; the last participant hands it to the stream.
    void take_part(Batch& batch);
    static void format_claimed(Batch& batch);
    void put_batch(Batch& batch);
    void start_workers();

    std::FILE* stream_;
    /// Set by whichever thread's write failed; errno itself is that thread's own.
    std::atomic<int> write_error_{0};
    unsigned threads_;
    size_t batch_room_;
    std::vector<char> text_;
    Batch batches_[3]; ///< filling, being formatted, being written
    Batch* filling_ = &batches_[0];

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Batch* in_flight_ = nullptr; ///< being formatted
    Batch* writing_ = nullptr;   ///< being handed to the stream
    // The rest of a batch's state and `in_flight_` are guarded by `mutex_`.
    uint64_t generation_ = 0;
    bool stopping_ = false;
};

/// Formatting threads for a file export: NIMBREL_EXPORT_THREADS when it is a positive number,
/// else the machine's cores.
unsigned export_threads();

} // namespace qor
