#pragma once

#include <QCoreApplication>
#include <QThread>

namespace platform {

[[noreturn]] void mainThreadViolation(const char* typeName);
[[noreturn]] void mainThreadViolationAt(const char* file, int line);

inline bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace platform

// A handler that must run on the main thread; off it, the program ends naming the owner's type.
#define QUORVANE_ASSERT_MAIN_ACTOR(TypeName)                                                                 \
    do {                                                                                                     \
        if (!::platform::onMainThread())                                                                     \
            ::platform::mainThreadViolation(TypeName);                                                       \
    } while (false)

// A model method or view that must run on the main thread; off it, the program ends naming file and line.
#define QUORVANE_ASSERT_MAIN_THREAD()                                                                        \
    do {                                                                                                     \
        if (!::platform::onMainThread())                                                                     \
            ::platform::mainThreadViolationAt(__FILE__, __LINE__);                                           \
    } while (false)
