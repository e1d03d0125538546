#include "platform/MainThread.h"

#include <QtGlobal>

namespace platform {

void mainThreadViolation(const char* typeName) {
    qFatal("Incorrect actor executor assumption; Expected same executor as %s.", typeName);
}

void mainThreadViolationAt(const char* file, int line) {
    qFatal("%s:%d: Fatal error: called off the main thread", file, line);
}

} // namespace platform
