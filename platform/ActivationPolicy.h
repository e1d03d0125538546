#pragma once

#include <QObject>

namespace platform {

// Whether the program shows itself as a regular application (a Dock icon and an application menu) or
// as an accessory that lives only in the menu bar. This platform has no Dock icon to show or hide, so
// the policy is only recorded and announced; the program starts as an accessory.
class ActivationPolicy : public QObject {
    Q_OBJECT
public:
    enum class Policy { regular, accessory };
    Q_ENUM(Policy)

    using QObject::QObject;

    Policy policy() const { return m_policy; }
    // Storing a value equal to the current one emits nothing.
    void setPolicy(Policy policy);

signals:
    void policyChanged(platform::ActivationPolicy::Policy policy);

private:
    Policy m_policy = Policy::accessory;
};

} // namespace platform
