#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace Orvik::Tween {
namespace {

constexpr Ease AllEases[] = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,  Ease::OutQuint,    Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,    Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic, Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousAtTheMiddle)
{
    for (Ease ease : AllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // The InOut curves are built from two halves; they must meet.
        EXPECT_NEAR(Evaluate(ease, 0.5f - 1e-5f), Evaluate(ease, 0.5f + 1e-5f), 0.01f);
        // Near the ends the value approaches the end value (no jump on the last frame).
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-5f), 1.0f, 0.01f);
        EXPECT_NEAR(Evaluate(ease, 1e-5f), 0.0f, 0.01f);
    }
}

TEST(Ease, TimeOutsideTheRangeIsClamped)
{
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, -2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 3.0f), 1.0f);
}

TEST(Ease, KnownValues)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        // ease            t      progress
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       // the default: fast start, slow end
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first bounce touches the end
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

}  // namespace
}  // namespace Orvik::Tween
