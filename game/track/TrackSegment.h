#pragma once

#include <string>

#include "engine/reflect/TypeBuilder.h"

namespace Game {

/// One piece of a track description, in riding order. Heights and lengths in metres; the piece starts
/// where the previous one ends (along +Z, at the height the previous one left the road).
///
/// Kinds: "Straight" (flat), "Slope" (rises by `height`, negative falls, easing in and out),
/// "RampUp" (a launch ramp rising by `height` > 0, steepest at its lip, the end), "Gap" (no road: the air
/// between a lip and a landing; the road resumes `height` higher, negative lower), "Landing" (a landing
/// ramp falling by `height` >= 0, steepest where it starts and flat where it ends) and "Finish" (the flat
/// finish area, the last piece, with the finish gate at its start).
struct TrackSegment {
    std::string kind;
    float length = 10.0f;
    float height = 0.0f;

    static void Reflect(Engine::TypeBuilder<TrackSegment>& t)
    {
        t.Field("kind", &TrackSegment::kind).Field("length", &TrackSegment::length).Field("height", &TrackSegment::height);
    }
};

/// A tagged trigger placed on a segment: `at` is the share of the segment's length from its start (0 to
/// 1; 1, the default, is its end, e.g. the lip of a ramp). Tags: "SecondPhase", "ThirdPhase",
/// "FourthPhase" and "DeadZone" (a dead zone over the whole segment, at ground level).
struct TrackMarker {
    std::string tag;
    int segment = -1;
    float at = 1.0f;

    static void Reflect(Engine::TypeBuilder<TrackMarker>& t)
    {
        t.Field("tag", &TrackMarker::tag).Field("segment", &TrackMarker::segment).Field("at", &TrackMarker::at);
    }
};

}  // namespace Game
