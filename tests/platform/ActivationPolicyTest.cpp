/*
 * Walks one activation object through a table of policy changes, comparing its current policy and
 * the full record of its signals after each step.
 */
#include "platform/ActivationPolicy.h"

#include <QList>
#include <gtest/gtest.h>

using Policy = platform::ActivationPolicy::Policy;

TEST(ActivationPolicy, StartsAsAnAccessoryAndAnnouncesOnlyChanges) {
    platform::ActivationPolicy activation;
    EXPECT_EQ(activation.policy(), Policy::accessory);
    QList<Policy> announced;
    QObject::connect(&activation, &platform::ActivationPolicy::policyChanged,
                     [&](Policy policy) { announced.append(policy); });

    struct Step {
        Policy set;
        // Cumulative, since the record is never cleared between steps: the third step sets regular
        // again and still expects one entry, so a repeated announcement would make two and fail.
        QList<Policy> announcedSoFar;
    } steps[] = {
        {Policy::accessory, {}},
        {Policy::regular, {Policy::regular}},
        {Policy::regular, {Policy::regular}},
        {Policy::accessory, {Policy::regular, Policy::accessory}},
    };
    int index = 0;
    for (const Step& step : steps) {
        activation.setPolicy(step.set);
        EXPECT_EQ(activation.policy(), step.set) << "step " << index;
        EXPECT_EQ(announced, step.announcedSoFar) << "step " << index;
        ++index;
    }
}
