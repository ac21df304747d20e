// Stands in for a call of the Media Player control that blocks its caller, as the
// original control's calls do, without blocking the UI thread: the work runs on a
// thread of its own while the caller waits with the rest of the program's messages held
// (HostDriver::WaitWithMessagesHeld), so that the other panes' frames and the window's repaints go
// on. std::thread and a Qt queued call to wake the waiting loop.
#pragma once

#include "core/host_driver.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The work's result, or nothing when it had not finished by the deadline. Work that
// outlives the wait (storage that never answers) finishes on its own thread, where its
// result is dropped; it wakes the UI thread only while the wait still runs.
template <typename Work>
auto RunInBackgroundWhileWaiting(Work work, std::chrono::steady_clock::time_point deadline)
    -> std::optional<decltype(work())>
{
    using Result = decltype(work());
    struct Shared {
        std::mutex mutex;
        std::optional<Result> result;
        bool waiting = true;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, work = std::move(work)]() mutable {
        Result result = work();
        std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        if (shared->waiting)
            QMetaObject::invokeMethod(
                qApp, [] {}, Qt::QueuedConnection);
    }).detach();
    const auto finished = [&] {
        std::lock_guard lock(shared->mutex);
        return shared->result.has_value();
    };
    win32layer::Driver().WaitWithMessagesHeld(finished, deadline);
    std::lock_guard lock(shared->mutex);
    shared->waiting = false;
    return std::move(shared->result);
}
