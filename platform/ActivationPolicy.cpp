/*
 * Stores a changed policy before announcing it, so slots calling policy() read the new value.
 */
#include "platform/ActivationPolicy.h"

namespace platform {

void ActivationPolicy::setPolicy(Policy policy) {
    if (m_policy == policy) return;
    m_policy = policy;
    emit policyChanged(policy);
}

} // namespace platform
