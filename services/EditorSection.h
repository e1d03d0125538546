#pragma once

#include <QHash>
#include <QUuid>
#include <optional>

// What the editor window shows: one of five screens, the modes screen with or without a chosen mode.
// A plain value.
class EditorSection {
public:
    // In this order; the position is part of the hash.
    enum class Kind { home, mode, defaultDock, tweaks, settings };

    static EditorSection home() { return EditorSection(Kind::home); }
    // No id: the modes screen with no mode chosen.
    static EditorSection mode(std::optional<QUuid> id = std::nullopt) {
        return EditorSection(Kind::mode, id);
    }
    static EditorSection defaultDock() { return EditorSection(Kind::defaultDock); }
    static EditorSection tweaks() { return EditorSection(Kind::tweaks); }
    static EditorSection settings() { return EditorSection(Kind::settings); }

    Kind kind() const { return m_kind; }
    // Only a mode section carries an id.
    const std::optional<QUuid>& modeID() const { return m_modeID; }

    // Same kind, and for two mode sections both ids absent or both present and equal.
    friend bool operator==(const EditorSection&, const EditorSection&) = default;

private:
    explicit EditorSection(Kind kind, std::optional<QUuid> id = std::nullopt) : m_kind(kind), m_modeID(id) {}

    Kind m_kind;
    std::optional<QUuid> m_modeID;
};

inline size_t qHash(const EditorSection& section, size_t seed = 0) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, static_cast<int>(section.kind()));
    if (section.kind() == EditorSection::Kind::mode) {
        seed = combine(seed, section.modeID() ? 1 : 0);
        if (section.modeID()) seed = combine(seed, *section.modeID());
    }
    return seed;
}
