// The test's code run on a thread of a chosen stack size, with what it threw handed back.
#include "small_stack.h"

#include <exception>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace nimbrel_test {
namespace {

// Runs a callable on one new thread of a given stack size and waits for it. A Job on the caller's
// stack takes the work in and brings its exception out through run_job. The caller must wait for
// the thread before it reads the Job or returns, since the thread uses it until then.
struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
};

void run_job(Job& job) {
    try {
        (*job.work)();
    } catch (...) {
        // An exception that left the thread's function would end the process instead of reaching
        // the caller.
        job.failure = std::current_exception();
    }
}

} // namespace

#ifdef _WIN32

void run_on_stack_of(size_t stack_bytes, const std::function<void()>& work) {
    Job job{&work, nullptr};
    // With the reservation flag stack_bytes is the size reserved; without it, it would only be the
    // part committed at first.
    HANDLE thread = CreateThread(
        nullptr, stack_bytes,
        [](void* job) -> DWORD {
            run_job(*static_cast<Job*>(job));
            return 0;
        },
        &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        throw std::runtime_error("cannot start a thread");
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

#else

void run_on_stack_of(size_t stack_bytes, const std::function<void()>& work) {
    Job job{&work, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_bytes);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attributes,
        [](void* job) -> void* {
            run_job(*static_cast<Job*>(job));
            return nullptr;
        },
        &job);
    // Needed only for the creation, so they are released before the check that may throw.
    pthread_attr_destroy(&attributes);
    if (started != 0) {
        throw std::runtime_error("cannot start a thread");
    }
    pthread_join(thread, nullptr);
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

#endif

} // namespace nimbrel_test
