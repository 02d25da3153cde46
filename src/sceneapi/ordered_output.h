// The scene file's bytes on their way to the stream: number arrays may be formatted on worker
// threads, and everything reaches the stream in the order it was written.
#pragma once

#include "sceneapi/value_codes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qor {

/// With one thread every write is formatted at once into a buffer of the stream's own. With
/// more, the bytes and copies of the arrays gather in a batch of bounded size; a full batch goes
/// to the workers while the caller fills the next one. Several batches may be formatted at once,
/// so that a thread the system holds back delays only the writing of its own batch; the thread
/// that finds the oldest batch formatted hands it to the stream. The workers touch only the
/// batches, never the caller's memory after the call that handed it over returned.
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
    int write_error() const { return buffer_.error(); }

private:
    /// Memory that grows without being cleared: whatever it held is dropped.
    struct Room {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        void make(size_t least);
    };

    /// What reaches the stream, gathered so that the stream gets few, large writes. Used by one
    /// thread at a time: the caller alone with one thread, else the one writing batches.
    class StreamBuffer {
    public:
        explicit StreamBuffer(std::FILE* stream) : stream_(stream) {}
        void put(std::string_view bytes);
        /// At least `room` bytes to format into at the end of what is gathered.
        char* room_for(size_t room);
        /// The bytes formatted into the room up to `end` are gathered.
        void commit(const char* end);
        void drain();
        int error() const { return error_.load(); }

    private:
        void write(const char* bytes, size_t size);

        std::FILE* stream_;
        /// Of the first write the stream refused; errno itself is the writing thread's own.
        std::atomic<int> error_{0};
        Room buffer_;
        size_t used_ = 0;
    };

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
        Room text;
        size_t text_size = 0; ///< the rooms of its tasks
        size_t room = 0;      ///< what its bytes and text may take
        std::atomic<size_t> next_task = 0;
        size_t unformatted = 0;    ///< tasks not yet formatted while it is sent
        unsigned participants = 0; ///< threads formatting it
        bool written = false;      ///< in the stream, free once its last participant left
    };

    void write_at_once(const value_code::description& code, const void* elements, uint32_t count,
                       std::string_view indentation);
    /// Elements [first, last) of the array as tasks of the filling batch.
    void queue(const value_code::description& code, const void* elements, uint32_t first,
               uint32_t last, uint32_t count, std::string_view indentation);
    /// Hands the filling batch to the workers and starts filling a free one.
    void send();
    /// Formats what is left of the sent batches until `done` holds, waiting when nothing is left.
    template <class Done> void help_until(std::unique_lock<std::mutex>& lock, Done done);
    /// The oldest sent batch with a task nobody claimed, or null.
    Batch* unclaimed_locked();
    /// Formats tasks of the batch until all are claimed; the one that formats its last hands
    /// what is formatted to the stream.
    void take_part(std::unique_lock<std::mutex>& lock, Batch& batch);
    /// Hands the formatted batches at the head of the sent ones to the stream, in order, unless
    /// another thread is doing so.
    void write_formatted_locked(std::unique_lock<std::mutex>& lock);
    static size_t format_claimed(Batch& batch);
    void put_batch(Batch& batch);
    /// Empties a written batch that no thread looks at any more and makes it free.
    void free_locked(Batch& batch);
    void start_workers();
    bool all_written_locked() const { return sent_.empty() && !writing_; }

    std::FILE* stream_;
    unsigned threads_;
    size_t batch_room_;
    StreamBuffer buffer_;
    std::vector<std::unique_ptr<Batch>> batches_;
    Batch* filling_ = nullptr;

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_; ///< for the workers: a batch was sent, or stop
    std::condition_variable done_; ///< for the caller: a batch was formatted or written
    // Guarded by `mutex_`, with the `unformatted` counts of the batches.
    std::deque<Batch*> sent_; ///< in the order they were sent, until written
    std::vector<Batch*> free_;
    bool writing_ = false;
    bool stopping_ = false;
};

/// Formatting threads for a file export: NIMBREL_EXPORT_THREADS when it is a positive number,
/// else the machine's cores.
unsigned export_threads();

} // namespace qor
