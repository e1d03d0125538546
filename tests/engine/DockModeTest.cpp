/*
 * Tests a DockMode as a value: what it counts as an application, how it compares and hashes, and
 * how it passes through JSON. Nearly everything starts from sample(), a mode with five varied
 * items, which tests then copy and alter in one place. The decoding test does the same with the
 * sample's JSON object, so a row fails or passes because of its single change.
 */
#include "engine/DockMode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The id is not set here and stays at whatever a default DockItem has. The texts go through
// fromUtf8, so names may hold characters beyond ASCII.
DockItem app(const char* bundleID, const char* path, const char* name) {
    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = QString::fromUtf8(bundleID);
    item.path = QString::fromUtf8(path);
    item.name = QString::fromUtf8(name);
    return item;
}

DockItem spacer(DockItem::Kind kind = DockItem::Kind::spacer) {
    DockItem item;
    item.kind = kind;
    return item;
}

// Each call draws a new id, so two samples are never meant to be equal; a test that compares must
// copy one sample. The order and number of items matter as well, since tests below address the
// first and the fifth by index.
DockMode sample() {
    DockItem bare;
    bare.kind = DockItem::Kind::app; // an application without identifier, path or name
    return DockMode{QUuid::createUuid(),
                    QStringLiteral("Trabajo ñandú"),
                    QStringLiteral("briefcase.fill"),
                    ModeTint::orchid,
                    {app("com.apple.Safari", "/Applications/Safari.app", "Safari"), spacer(),
                     spacer(DockItem::Kind::smallSpacer), bare,
                     app("com.example.Notas", "/Applications/Notas 2.app", "Notas 2")}};
}

QJsonObject sampleJson() {
    return sample().toJson();
}

} // namespace

TEST(DockMode, CountsApplicationItemsOnly) {
    // An application without an identifier still counts, because the count goes by kind. With it
    // and one ordinary app, the last row expects 2.
    DockItem noIdentifier;
    noIdentifier.kind = DockItem::Kind::app;
    const struct Row {
        const char* name;
        QList<DockItem> items;
        int want;
    } rows[] = {
        {"empty", {}, 0},
        {"two spacers, a small spacer, three apps",
         {spacer(), app("a", "/a", "A"), spacer(DockItem::Kind::smallSpacer), app("b", "/b", "B"), spacer(),
          app("c", "/c", "C")},
         3},
        {"spacers only", {spacer(), spacer(DockItem::Kind::smallSpacer)}, 0},
        {"app without a bundle identifier", {noIdentifier, app("a", "/a", "A")}, 2},
    };
    for (const Row& row : rows) {
        DockMode mode;
        mode.items = row.items;
        EXPECT_EQ(mode.appCount(), row.want) << row.name;
    }
}

TEST(DockMode, EveryFieldTakesPartInEqualityAndEqualModesHashAlike) {
    // Kept once and copied for each change; calling sample() again would bring a different id and
    // make every comparison unequal.
    const DockMode base = sample();
    DockMode same = base;
    EXPECT_EQ(same, base);
    EXPECT_EQ(qHash(same), qHash(base));
    // Equal modes must also agree under a seed other than the default, as QHash and QSet pass
    // their own.
    EXPECT_EQ(qHash(same, 7), qHash(base, 7));

    // Changes reach into the items as well, so a mode's equality depends on the order, number and
    // content of its items. Indexes 0 and 4 are the sample's two named applications; swapping them
    // changes the order but not the content.
    const struct Row {
        const char* name;
        std::function<void(DockMode&)> change;
    } rows[] = {
        {"id", [](DockMode& m) { m.id = QUuid::createUuid(); }},
        {"name", [](DockMode& m) { m.name += "!"; }},
        {"symbol", [](DockMode& m) { m.symbol = "music.note"; }},
        {"tint", [](DockMode& m) { m.tint = ModeTint::graphite; }},
        {"one item's id", [](DockMode& m) { m.items[0].id = QUuid::createUuid(); }},
        {"one item's name", [](DockMode& m) { m.items[4].name = std::nullopt; }},
        {"item order", [](DockMode& m) { m.items.swapItemsAt(0, 4); }},
        {"an item less", [](DockMode& m) { m.items.removeLast(); }},
        {"an item more", [](DockMode& m) { m.items.append(spacer()); }},
    };
    for (const Row& row : rows) {
        DockMode changed = base;
        row.change(changed);
        EXPECT_NE(changed, base) << row.name;
        // A collision between unequal modes is possible in theory but very unlikely, so a failure
        // here points to a part that the hash ignores.
        EXPECT_NE(qHash(changed), qHash(base)) << row.name;
    }
}

TEST(DockMode, JsonRoundTripKeepsEveryFieldAndEveryItem) {
    const DockMode mode = sample();
    // Goes through real bytes, so the accented name has to survive UTF-8 encoding and the item
    // without identifier, path or name has to come back equally bare.
    const QByteArray bytes = QJsonDocument(mode.toJson()).toJson();
    QString error;
    const auto back = DockMode::fromJson(QJsonDocument::fromJson(bytes).object(), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, mode);
}

TEST(DockMode, JsonHoldsTheFiveKeysAlsoForAnEmptyMode) {
    // A mode writes its keys even when name and items are empty, unlike an item, which leaves out
    // absent fields. The decoder insists on them, so a dropped key would make the mode unreadable.
    const DockMode mode{QUuid::createUuid(), QString(), QStringLiteral("music.note"), ModeTint::citrus, {}};
    const QJsonObject json = mode.toJson();
    EXPECT_EQ(json.keys(), (QStringList{"id", "items", "name", "symbol", "tint"}));
    // 36 characters are 32 hex digits and four dashes, which leaves no room for braces.
    EXPECT_EQ(json.value("id").toString().size(), 36);
    EXPECT_EQ(QUuid::fromString(json.value("id").toString()), mode.id);
    EXPECT_EQ(json.value("name"), QJsonValue(QString()));
    EXPECT_EQ(json.value("tint"), QJsonValue("citrus"));
    EXPECT_TRUE(json.value("items").isArray());
    EXPECT_TRUE(json.value("items").toArray().isEmpty());
}

TEST(DockMode, DecodingIsStrictAboutEveryKey) {
    // Each row edits a valid object in place. Empty texts and lists are accepted, but null,
    // another type or an absent key refuses the mode, and nothing is filled in by default. Tints
    // are matched by exact raw value, so "Orchid" fails where "orchid" passes.
    const struct Row {
        const char* name;
        std::function<void(QJsonObject&)> change;
        bool decodes;
    } rows[] = {
        {"unchanged", [](QJsonObject&) {}, true},
        {"an unknown key is ignored", [](QJsonObject& o) { o.insert("color", "red"); }, true},
        {"empty items", [](QJsonObject& o) { o.insert("items", QJsonArray()); }, true},
        {"empty name", [](QJsonObject& o) { o.insert("name", ""); }, true},
        {"lower-case id", [](QJsonObject& o) { o.insert("id", o.value("id").toString().toLower()); }, true},
        {"nil UUID", [](QJsonObject& o) { o.insert("id", "00000000-0000-0000-0000-000000000000"); }, true},
        {"no id", [](QJsonObject& o) { o.remove("id"); }, false},
        {"no name", [](QJsonObject& o) { o.remove("name"); }, false},
        {"no symbol", [](QJsonObject& o) { o.remove("symbol"); }, false},
        {"no tint", [](QJsonObject& o) { o.remove("tint"); }, false},
        {"no items", [](QJsonObject& o) { o.remove("items"); }, false},
        {"null id", [](QJsonObject& o) { o.insert("id", QJsonValue::Null); }, false},
        {"null name", [](QJsonObject& o) { o.insert("name", QJsonValue::Null); }, false},
        {"null symbol", [](QJsonObject& o) { o.insert("symbol", QJsonValue::Null); }, false},
        {"null tint", [](QJsonObject& o) { o.insert("tint", QJsonValue::Null); }, false},
        {"null items", [](QJsonObject& o) { o.insert("items", QJsonValue::Null); }, false},
        {"id not a UUID", [](QJsonObject& o) { o.insert("id", "modo-1"); }, false},
        {"id in braces", [](QJsonObject& o) { o.insert("id", QUuid::createUuid().toString()); }, false},
        {"id with a line break after it",
         [](QJsonObject& o) { o.insert("id", o.value("id").toString() + "\n"); }, false},
        {"id as a number", [](QJsonObject& o) { o.insert("id", 12); }, false},
        {"name as a number", [](QJsonObject& o) { o.insert("name", 3); }, false},
        {"symbol as a list", [](QJsonObject& o) { o.insert("symbol", QJsonArray{"a"}); }, false},
        {"tint in capitals", [](QJsonObject& o) { o.insert("tint", "Orchid"); }, false},
        {"a seventh tint", [](QJsonObject& o) { o.insert("tint", "sunset"); }, false},
        {"tint as a position", [](QJsonObject& o) { o.insert("tint", 3); }, false},
        {"items as an object", [](QJsonObject& o) { o.insert("items", QJsonObject()); }, false},
        {"an item of unknown kind",
         [](QJsonObject& o) {
             // toArray() and toObject() return copies, so the changed item has to be put back into
             // the array and the array back into the object. Without both steps the row would test
             // the unchanged JSON.
             QJsonArray items = o.value("items").toArray();
             QJsonObject first = items[0].toObject();
             first.insert("kind", "folder");
             items[0] = first;
             o.insert("items", items);
         },
         false},
        {"an item that is not an object",
         [](QJsonObject& o) {
             // One bad entry refuses the whole mode; it is not skipped while the five good items
             // are kept.
             QJsonArray items = o.value("items").toArray();
             items.append("Safari");
             o.insert("items", items);
         },
         false},
    };
    for (const Row& row : rows) {
        // Built anew for each row, so that changes do not pile up.
        QJsonObject json = sampleJson();
        row.change(json);
        EXPECT_EQ(DockMode::fromJson(json).has_value(), row.decodes) << row.name;
    }
    // Valid JSON whose top value is not an object gives no mode either.
    EXPECT_FALSE(DockMode::fromJson(QJsonValue(QJsonArray{})));
    EXPECT_FALSE(DockMode::fromJson(QJsonValue::Null));
}

TEST(DockMode, ATintIsWrittenAndReadAsItsRawValue) {
    // Runs over the type's own list of cases, so a tint added there is covered without touching
    // this test.
    for (const ModeTint tint : ModeTints::allCases) {
        DockMode mode = sample();
        mode.tint = tint;
        const QJsonObject json = mode.toJson();
        EXPECT_EQ(json.value("tint").toString(), ModeTints::rawValue(tint));
        const auto back = DockMode::fromJson(json);
        ASSERT_TRUE(back) << ModeTints::rawValue(tint).toStdString();
        EXPECT_EQ(back->tint, tint);
    }
}

TEST(DockMode, NewModesTakeTheSixSymbolsInTurn) {
    // The lists are compared in order; the same names rearranged would fail.
    EXPECT_EQ(
        DockMode::newModeSymbols(),
        (QStringList{"briefcase.fill", "chevron.left.forwardslash.chevron.right", "paintbrush.pointed.fill",
                     "graduationcap.fill", "gamecontroller.fill", "music.note"}));
}
