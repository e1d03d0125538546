#include "dockview/DragState.h"

#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

InstalledApp app(QString id, QString path = QStringLiteral("/Applications/Notas.app")) {
    return InstalledApp{std::move(id), QStringLiteral("Notas"), std::move(path), InstalledApp::Source::other};
}

} // namespace

TEST(DragStateTest, PayloadEqualityComparesTheCaseThenTheApplicationOrTheID) {
    using Payload = DragState::Payload;
    const QUuid id = QUuid::createUuid();
    const struct {
        const char* name;
        Payload a;
        Payload b;
        bool equal;
    } rows[] = {
        {"same application", Payload::library(app("com.x")), Payload::library(app("com.x")), true},
        {"other identifier", Payload::library(app("com.x")), Payload::library(app("com.y")), false},
        {"moved application", Payload::library(app("com.x")),
         Payload::library(app("com.x", "/Applications/Otra/Notas.app")), false},
        {"other source", Payload::library(app("com.x")),
         Payload::library(
             InstalledApp{"com.x", "Notas", "/Applications/Notas.app", InstalledApp::Source::apple}),
         false},
        {"same item", Payload::dockItem(id), Payload::dockItem(id), true},
        {"other item", Payload::dockItem(id), Payload::dockItem(QUuid::createUuid()), false},
        {"different cases", Payload::dockItem(id), Payload::library(app("com.x")), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.a == row.b, row.equal) << row.name;
        EXPECT_EQ(row.b == row.a, row.equal) << row.name;
    }
}

TEST(DragStateTest, StartsEmptyAndAnnouncesOnlyChanges) {
    testing_support::FakePlatform fake;
    DragState drag;
    EXPECT_FALSE(drag.payload());
    EXPECT_FALSE(drag.insertionIndex());
    int payloadChanges = 0;
    int indexChanges = 0;
    QObject::connect(&drag, &DragState::payloadChanged, [&] { ++payloadChanges; });
    QObject::connect(&drag, &DragState::insertionIndexChanged, [&] { ++indexChanges; });

    const QUuid id = QUuid::createUuid();
    using Payload = DragState::Payload;
    const struct {
        std::optional<Payload> payload;
        std::optional<int> index;
        int payloadChanges; // announced so far
        int indexChanges;
    } steps[] = {
        {std::nullopt, std::nullopt, 0, 0},
        {Payload::library(app("com.x")), std::nullopt, 1, 0},
        {Payload::library(app("com.x")), 2, 1, 1},
        {Payload::library(app("com.x")), 2, 1, 1},
        {Payload::library(app("com.x", "/Users/tester/Applications/Notas.app")), 0, 2, 2},
        {Payload::dockItem(id), 0, 3, 2},
        {Payload::dockItem(id), std::nullopt, 3, 3},
        {std::nullopt, std::nullopt, 4, 3},
    };
    int index = 0;
    for (const auto& step : steps) {
        drag.setPayload(step.payload);
        drag.setInsertionIndex(step.index);
        EXPECT_EQ(drag.payload(), step.payload) << "step " << index;
        EXPECT_EQ(drag.insertionIndex(), step.index) << "step " << index;
        EXPECT_EQ(payloadChanges, step.payloadChanges) << "step " << index;
        EXPECT_EQ(indexChanges, step.indexChanges) << "step " << index;
        ++index;
    }
}

TEST(DragStateTest, AChangeKeepsTheSpringItAskedFor) {
    testing_support::FakePlatform fake;
    DragState drag;
    std::optional<Spring> seen;
    QObject::connect(&drag, &DragState::insertionIndexChanged, [&] { seen = drag.lastAnimation(); });
    drag.setInsertionIndex(1, Spring{0.32, 0.82});
    ASSERT_TRUE(seen);
    EXPECT_DOUBLE_EQ(seen->response, 0.32);
    drag.setInsertionIndex(std::nullopt);
    EXPECT_FALSE(seen);
}
