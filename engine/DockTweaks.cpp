/*
 * Offers the fixed table of hidden Dock preferences and translates between what a preferences
 * domain stores and what a switch, a list or a slider shows. Reading starts in currentValue, which
 * turns the stored QVariant into a bool, a double or a string; isOn and selectedIndex then compare
 * it through matches, while sliderValue takes the double directly. Writing goes the other way,
 * through toPreferenceValue, and ends by synchronising the domain. An absent key is a state of its
 * own throughout: it means the factory setting. The rows never change, so the only state that
 * moves is in the domain the caller passes.
 */
#include "engine/DockTweaks.h"

#include "platform/PreferencesDomain.h"

#include <array>
#include <cmath>

// Decides by the type actually stored, not by what QVariant could convert: the string "1" stays a
// string and never becomes the number 1. The invalid QVariant of an absent key falls into the
// default branch together with the types that have no counterpart here.
std::optional<TweakValue> TweakValue::fromPreferenceValue(const QVariant& stored) {
    switch (stored.typeId()) {
    case QMetaType::Bool:
        return ofBool(stored.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ofDouble(stored.toDouble());
    case QMetaType::QString:
        return ofString(stored.toString());
    default:
        return std::nullopt;
    }
}

QVariant TweakValue::toPreferenceValue() const {
    // The generic lambda is instantiated for each alternative, so the QVariant carries exactly
    // bool, double or QString, and fromPreferenceValue reads it back as the same alternative.
    return std::visit([](const auto& value) { return QVariant::fromValue(value); }, payload);
}

bool TweakValue::matches(const TweakValue& expected) const {
    const auto* storedBool = std::get_if<bool>(&payload);
    const auto* storedDouble = std::get_if<double>(&payload);
    const auto* expectedBool = std::get_if<bool>(&expected.payload);
    const auto* expectedDouble = std::get_if<double>(&expected.payload);
    if (storedBool && expectedBool) return *storedBool == *expectedBool;
    // The limit is strict: a stored 0.25005 matches 0.25, a stored 0.2502 does not. A NaN on
    // either side makes the comparison false.
    if (storedDouble && expectedDouble) return std::abs(*storedDouble - *expectedDouble) < 0.0001;
    // The mixed cases let a switch recognise a flag stored as a number: 1 matches true and 0
    // matches false. A stored 2 matches neither, so a switch whose `on` is true reads off.
    if (storedBool && expectedDouble) return (*storedBool ? 1.0 : 0.0) == *expectedDouble;
    if (storedDouble && expectedBool) return *storedDouble == (*expectedBool ? 1.0 : 0.0);
    const auto* storedText = std::get_if<QString>(&payload);
    const auto* expectedText = std::get_if<QString>(&expected.payload);
    return storedText && expectedText && *storedText == *expectedText;
}

// The option arrays have to be static because Choice keeps only a span over them; as plain locals
// they would be gone once the function returned, while the table goes on pointing at them.
std::span<const DockTweak> DockTweak::all() {
    using Option = DockTweak::Option;
    // QStringLiteral keeps every text in the program's read-only data: the table allocates nothing.
    static const Option speeds[] = {
        {QStringLiteral("Normal"), std::nullopt},
        {QStringLiteral("Rápida"), TweakValue::ofDouble(0.25)},
        {QStringLiteral("Sin animación"), TweakValue::ofDouble(0)},
    };
    static const Option effects[] = {
        {QStringLiteral("Genio"), std::nullopt},
        {QStringLiteral("Escala"), TweakValue::ofString(QStringLiteral("scale"))},
        {QStringLiteral("Succión"), TweakValue::ofString(QStringLiteral("suck"))},
    };
    static const Option positions[] = {
        {QStringLiteral("Abajo"), std::nullopt},
        {QStringLiteral("Izquierda"), TweakValue::ofString(QStringLiteral("left"))},
        {QStringLiteral("Derecha"), TweakValue::ofString(QStringLiteral("right"))},
    };
    // Fills id and key from the same argument so that the two cannot differ. The last parameter
    // stays false except in the two rows that tune how a hidden Dock appears.
    const auto row = [](QString key, QString title, QString detail, QString symbol, Control control,
                        bool needsAutohide = false) {
        return DockTweak{
            key,          key, std::move(title), std::move(detail), std::move(symbol), std::move(control),
            needsAutohide};
    };
    static const auto on = TweakValue::ofBool(true);
    static const auto off = TweakValue::ofBool(false);
    // Rows whose factory state is on carry `off`: switching them off has to write false, because
    // removing the key would turn them on again. Rows whose factory state is off have no `off`,
    // and removing the key is enough. The array size must follow the rows: one too many does not
    // compile, and one too few leaves an empty row at the end.
    static const std::array<DockTweak, 12> table{
        row(QStringLiteral("autohide"), QStringLiteral("Ocultar el Dock automáticamente"),
            QStringLiteral("El Dock se esconde y aparece al llevar el puntero a la orilla."),
            QStringLiteral("rectangle.bottomhalf.inset.filled"), Toggle{on, std::nullopt, false}),
        row(QStringLiteral("autohide-delay"), QStringLiteral("Aparecer al instante"),
            QStringLiteral("Quita la espera de medio segundo antes de que el Dock aparezca."),
            QStringLiteral("bolt.fill"), Toggle{TweakValue::ofDouble(0), std::nullopt, false}, true),
        row(QStringLiteral("autohide-time-modifier"), QStringLiteral("Velocidad al mostrarse"),
            QStringLiteral("Qué tan rápido sube y baja el Dock cuando está oculto."),
            QStringLiteral("hare.fill"), Choice{speeds}, true),
        row(QStringLiteral("show-recents"), QStringLiteral("Apps recientes en el Dock"),
            QStringLiteral("La sección de apps usadas hace poco, junto a la papelera."),
            QStringLiteral("clock.arrow.circlepath"), Toggle{on, off, true}),
        row(QStringLiteral("showhidden"), QStringLiteral("Atenuar apps ocultas"),
            QStringLiteral("Las apps que escondes con ⌘H se ven translúcidas en el Dock."),
            QStringLiteral("eye.slash"), Toggle{on, std::nullopt, false}),
        row(QStringLiteral("minimize-to-application"), QStringLiteral("Minimizar en el ícono de la app"),
            QStringLiteral(
                "Las ventanas minimizadas se guardan en su app en vez de ocupar lugar en el Dock."),
            QStringLiteral("arrow.down.right.and.arrow.up.left"), Toggle{on, std::nullopt, false}),
        row(QStringLiteral("mineffect"), QStringLiteral("Efecto al minimizar"),
            QStringLiteral("Succión es un efecto escondido de macOS."), QStringLiteral("wand.and.stars"),
            Choice{effects}),
        row(QStringLiteral("launchanim"), QStringLiteral("Rebote al abrir apps"),
            QStringLiteral("El ícono rebota mientras la app abre."), QStringLiteral("arrow.up.and.down"),
            Toggle{on, off, true}),
        row(QStringLiteral("scroll-to-open"), QStringLiteral("Deslizar para ver ventanas"),
            QStringLiteral("Desliza hacia arriba sobre un ícono para ver las ventanas de esa app."),
            QStringLiteral("hand.draw"), Toggle{on, std::nullopt, false}),
        row(QStringLiteral("show-process-indicators"), QStringLiteral("Puntos de apps abiertas"),
            QStringLiteral("El puntito bajo cada app que está abierta."), QStringLiteral("circle.fill"),
            Toggle{on, off, true}),
        row(QStringLiteral("tilesize"), QStringLiteral("Tamaño de los íconos"),
            QStringLiteral("De 16 a 128 puntos."), QStringLiteral("square.resize"), Slider{16, 128, 1, 48}),
        row(QStringLiteral("orientation"), QStringLiteral("Posición del Dock"),
            QStringLiteral("Abajo, a la izquierda o a la derecha de la pantalla."),
            QStringLiteral("rectangle.portrait.bottomhalf.inset.filled"), Choice{positions}),
    };
    return table;
}

std::optional<TweakValue> DockTweak::currentValue(const platform::PreferencesDomain& dock,
                                                  const QString& key) {
    // A stored value of an unsupported type comes back as nothing, so the readers below treat it
    // like an absent key.
    return TweakValue::fromPreferenceValue(dock.copyValue(key));
}

bool DockTweak::isOn(const platform::PreferencesDomain& dock) const {
    const auto* toggle = std::get_if<Toggle>(&control);
    if (!toggle) return false;
    const auto value = currentValue(dock, key);
    // A value that is present but different means off, whatever the factory state. For
    // "autohide-delay", whose `on` is 0, a stored 0.5 reads off and a stored integer 0 reads on.
    return value ? value->matches(toggle->on) : toggle->factoryOn;
}

int DockTweak::selectedIndex(const platform::PreferencesDomain& dock) const {
    const auto* choice = std::get_if<Choice>(&control);
    if (!choice) return 0;
    const auto value = currentValue(dock, key);
    for (size_t i = 0; i < choice->options.size(); ++i) {
        const auto& optionValue = choice->options[i].value;
        // An option without a value matches only an absent key, and one with a value needs a
        // stored value that matches. For "orientation", "right" gives 2 and an absent key gives 0;
        // a stored "bottom" matches no option and reaches the final 0.
        if (optionValue ? value && value->matches(*optionValue) : !value) return static_cast<int>(i);
    }
    return 0;
}

double DockTweak::sliderValue(const platform::PreferencesDomain& dock) const {
    const auto* slider = std::get_if<Slider>(&control);
    if (!slider) return 0;
    const auto value = currentValue(dock, key);
    // A bool or a string under the key counts as no number: a stored true for "tilesize" shows the
    // factory 48, while a stored 200 is returned as 200 even though the range ends at 128.
    const double* number = value ? std::get_if<double>(&value->payload) : nullptr;
    return number ? *number : slider->factory;
}

bool DockTweak::write(platform::PreferencesDomain& dock, const std::optional<TweakValue>& value) const {
    dock.setValue(key, value ? value->toPreferenceValue() : QVariant());
    // Compares with `failed` alone, so a synchronisation still waiting for the domain's lock also
    // returns true.
    return dock.trySynchronize() != platform::PreferencesDomain::Sync::failed;
}
