#include "platform/SystemLog.h"

#include <QTemporaryFile>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// What `write` puts on standard error, read back from a file standing in for it.
QByteArray standardErrorOf(const std::function<void()>& write) {
    QTemporaryFile file;
    if (!file.open()) return "no temporary file";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    write();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

} // namespace

// With no syslog socket (as under many systemd sessions) the lines must still reach standard error,
// terminal or not, and the logging rules must be able to silence them.
TEST(SystemLogTest, LinesGoToStandardErrorUnlessTheLoggingRulesSilenceThem) {
    const struct {
        const char* rules;
        QByteArray written;
    } rows[] = {
        {"", "Quorvane: catálogo con 3 apps\n"},
        {"quorvane=false", ""},
        {"quorvane.info=false", ""},
        {"*.debug=false", "Quorvane: catálogo con 3 apps\n"},
    };
    platform::Syslog log(QStringLiteral("/nonexistent/quorvane-log-socket"));
    for (const auto& row : rows) {
        QLoggingCategory::setFilterRules(QString::fromLatin1(row.rules));
        EXPECT_EQ(standardErrorOf([&] { log.write(QStringLiteral("Quorvane: catálogo con 3 apps")); }),
                  row.written)
            << row.rules;
    }
    QLoggingCategory::setFilterRules({});
}
