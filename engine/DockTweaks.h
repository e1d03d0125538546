#pragma once

#include "platform/PreferencesDomain.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <span>
#include <variant>

// A value a hidden Dock preference can hold.
struct TweakValue {
    std::variant<bool, double, QString> payload;

    static TweakValue ofBool(bool value) { return {value}; }
    static TweakValue ofDouble(double value) { return {value}; }
    static TweakValue ofString(QString value) { return {std::move(value)}; }

    // A stored preference read as a value: a boolean as bool, any other number as double (a stored 48
    // reads 48.0), a string as string. No value, or data, a date, a list or a dictionary, give nothing.
    static std::optional<TweakValue> fromPreferenceValue(const QVariant& stored);
    // The value as the preference service stores it: a boolean, a double or a string.
    QVariant toPreferenceValue() const;

    // The tolerant comparison of a stored value with the expected one: booleans equal, doubles within
    // 0.0001, a boolean against a double as 1.0 or 0.0 exactly, strings equal; a string never matches a
    // number.
    bool matches(const TweakValue& expected) const;

    // Exact: the same case with equal payloads; a NaN equals nothing.
    friend bool operator==(const TweakValue&, const TweakValue&) = default;
};

// One hidden preference of the Dock's domain, as the tricks screen shows it. Every write goes to the
// Dock's stored preferences; the running Dock shows it after a restart.
struct DockTweak {
    // Switched on, `on` is written; switched off, `off`, where no `off` removes the key. While the key is
    // absent the switch reads `factoryOn`.
    struct Toggle {
        TweakValue on;
        std::optional<TweakValue> off;
        bool factoryOn = false;
    };
    // No value: choosing the option removes the key.
    struct Option {
        QString label;
        std::optional<TweakValue> value;
    };
    // Options in display order; in the table the first one is always the absent value (factory state).
    struct Choice {
        std::span<const Option> options;
    };
    // The closed range lower…upper; `factory` is shown while the key holds no number.
    struct Slider {
        double lower = 0;
        double upper = 0;
        double step = 1;
        double factory = 0;
    };
    using Control = std::variant<Toggle, Choice, Slider>;

    QString id; // the same text as key
    QString key;
    QString title;
    QString detail;
    QString symbol;
    Control control;
    // The preference only shows while the Dock hides itself ("autohide" on).
    bool needsAutohide = false;

    // The twelve rows, in the order the tricks screen lists them. Built once, from static text, without
    // allocating; lives for the whole run.
    static std::span<const DockTweak> all();

    // The key's value in the Dock's domain `dock` as this process sees it, without synchronising first.
    static std::optional<TweakValue> currentValue(const platform::PreferencesDomain& dock,
                                                  const QString& key);

    // Toggle: factoryOn while the key holds no convertible value, else whether it matches `on`.
    // False for other controls.
    bool isOn(const platform::PreferencesDomain& dock) const;
    // Choice: the first option whose value matches the stored one (absent matches absent); 0 when none
    // does, and for other controls.
    int selectedIndex(const platform::PreferencesDomain& dock) const;
    // Slider: the stored value when it is a double, otherwise `factory`; not clamped. 0 for other controls.
    double sliderValue(const platform::PreferencesDomain& dock) const;

    // Sets the key (no value removes it) and synchronises the Dock's domain; false when that failed. While
    // another process holds the domain's lock the value stays pending, for the caller's synchronisation
    // that waits for it (the switch controller's).
    bool write(platform::PreferencesDomain& dock, const std::optional<TweakValue>& value) const;
};
