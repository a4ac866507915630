/*
 * Lays track segments end to end along +Z and answers height queries on the result. Build walks
 * the segments once with a running Z and height, checking each one before it is laid, then takes
 * the ground height from the road pieces and places the markers last, because they need finished
 * pieces. The first fault found fills the error text and ends the build without a layout. PieceAt
 * and SurfaceAt read the stored pieces, and road heights come from TrackPiece::HeightAt for
 * markers and queries alike, so the two agree.
 */
#include "game/track/TrackLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/reflect/ContentReport.h"

namespace Game {
namespace {

// Serves both ParseKind and KindName, and the match is exact, including case. A new kind needs an
// entry here, a curve in HeightAt, an end height in Build and a place in Build's error text.
constexpr std::array<std::pair<TrackPieceKind, const char*>, 6> KindNames{{
    {TrackPieceKind::Straight, "Straight"},
    {TrackPieceKind::Slope, "Slope"},
    {TrackPieceKind::RampUp, "RampUp"},
    {TrackPieceKind::Gap, "Gap"},
    {TrackPieceKind::Landing, "Landing"},
    {TrackPieceKind::Finish, "Finish"},
}};

constexpr std::array<const char*, 4> MarkerTags{"SecondPhase", "ThirdPhase", "FourthPhase", "DeadZone"};

std::string SegmentName(int index, const std::string& kind) { return fmt::format("segment {} (\"{}\")", index, kind); }

}  // namespace

float TrackPiece::HeightAt(float z) const
{
    // The share of the piece covered, held to 0..1 so that a z outside the piece gives the height
    // of its nearer end. The 1e-6 floor keeps a piece of zero length from dividing by zero.
    const float t = std::clamp((z - startZ) / std::max(Length(), 1e-6f), 0.0f, 1.0f);
    const float rise = endY - startY;
    switch (kind) {
    case TrackPieceKind::Straight:
    case TrackPieceKind::Finish: return startY;
    // Level at both ends, so it meets flat neighbours without a kink. Rising 4 from 0, a quarter
    // of the way along gives 4 * 0.0625 * 2.5 = 0.625.
    case TrackPieceKind::Slope: return startY + rise * t * t * (3.0f - 2.0f * t);
    // Level on entry, with a final gradient of 2 * rise / length: a 10 m ramp rising 2 m is only
    // 0.5 m up halfway and leaves its lip at 0.4.
    case TrackPieceKind::RampUp: return startY + rise * t * t;
    // The ramp's curve reversed. The rise is zero or negative here because Build puts endY at or
    // below startY: a fall of 2 m is already 1.5 m down halfway.
    case TrackPieceKind::Landing: return startY + rise * t * (2.0f - t);
    case TrackPieceKind::Gap: return startY + rise * t;
    }
    return startY;
}

std::optional<TrackPieceKind> TrackLayout::ParseKind(const std::string& name)
{
    for (const auto& [kind, kindName] : KindNames)
        if (name == kindName) return kind;
    return std::nullopt;
}

const char* TrackLayout::KindName(TrackPieceKind kind)
{
    for (const auto& [k, kindName] : KindNames)
        if (k == kind) return kindName;
    return "?";
}

std::optional<TrackLayout> TrackLayout::Build(const std::vector<TrackSegment>& segments,
                                              const std::vector<TrackMarker>& markers, std::string& error)
{
    if (segments.empty()) {
        error = "the track has no segments";
        return std::nullopt;
    }
    TrackLayout layout;
    float z = 0.0f;
    float y = 0.0f;
    const int count = static_cast<int>(segments.size());
    for (int i = 0; i < count; ++i) {
        const TrackSegment& segment = segments[i];
        const std::string name = SegmentName(i, segment.kind);
        const std::optional<TrackPieceKind> kind = ParseKind(segment.kind);
        if (!kind) {
            error = Engine::ContentText("{}: unknown kind; the kinds are Straight, Slope, RampUp, Gap, Landing and Finish", name);
            return std::nullopt;
        }
        // The negated comparison also refuses NaN, which fails every comparison; positive infinity
        // passes it and is caught by the second test.
        if (!(segment.length > 0.0f) || !std::isfinite(segment.length)) {
            error = fmt::format("{}: length {} must be greater than 0", name, segment.length);
            return std::nullopt;
        }
        if (!std::isfinite(segment.height)) {
            error = Engine::ContentText("{}: height must be a number", name);
            return std::nullopt;
        }
        if (*kind == TrackPieceKind::RampUp && !(segment.height > 0.0f)) {
            error = fmt::format("{}: a ramp must rise; height {} must be greater than 0", name, segment.height);
            return std::nullopt;
        }
        if (*kind == TrackPieceKind::Landing && segment.height < 0.0f) {
            error = fmt::format("{}: a landing falls by its height; {} must not be negative", name, segment.height);
            return std::nullopt;
        }
        // Neighbours are judged by their raw kind text because the next segment is not parsed yet.
        // An unknown kind there counts as road for now and is refused on its own turn.
        const bool roadBefore = i > 0 && segments[i - 1].kind != "Gap";
        const bool roadAfter = i + 1 < count && segments[i + 1].kind != "Gap";
        if (*kind == TrackPieceKind::Gap && !(roadBefore && roadAfter)) {
            error = Engine::ContentText("{}: a gap needs road before and after it", name);
            return std::nullopt;
        }
        // The two sides must agree, so this catches both a Finish before the end and another kind
        // at the end.
        if ((*kind == TrackPieceKind::Finish) != (i + 1 == count)) {
            error = *kind == TrackPieceKind::Finish ? Engine::ContentText("{}: the finish must be the last segment", name)
                                                    : Engine::ContentText("{}: the last segment must be a Finish", name);
            return std::nullopt;
        }
        TrackPiece piece;
        piece.kind = *kind;
        piece.index = i;
        piece.startZ = z;
        piece.endZ = z + segment.length;
        piece.startY = y;
        switch (*kind) {
        case TrackPieceKind::Straight:
        case TrackPieceKind::Finish: piece.endY = y; break;
        // A landing's height is a drop and is subtracted, while the default case adds a signed
        // height. From y = 3, a Landing of 2 and a Slope of -2 both end at 1.
        case TrackPieceKind::Landing: piece.endY = y - segment.height; break;
        default: piece.endY = y + segment.height; break;
        }
        layout.m_pieces.push_back(piece);
        z = piece.endZ;
        y = piece.endY;
    }

    // The first piece is certain to be road, since a leading Gap was refused above. Checking only
    // the ends of each piece is enough because no curve dips below its lower end.
    layout.m_groundHeight = layout.m_pieces.front().startY;
    for (const TrackPiece& piece : layout.m_pieces)
        if (piece.HasRoad()) layout.m_groundHeight = std::min({layout.m_groundHeight, piece.startY, piece.endY});

    for (std::size_t m = 0; m < markers.size(); ++m) {
        const TrackMarker& marker = markers[m];
        const std::string name = fmt::format("marker {} (\"{}\")", m, marker.tag);
        if (std::find_if(MarkerTags.begin(), MarkerTags.end(), [&](const char* tag) { return marker.tag == tag; }) ==
            MarkerTags.end()) {
            error = Engine::ContentText("{}: unknown tag; the tags are SecondPhase, ThirdPhase, FourthPhase and DeadZone", name);
            return std::nullopt;
        }
        // Must come before the indexing below; a marker left at its default segment of -1 stops
        // here.
        if (marker.segment < 0 || marker.segment >= count) {
            error = fmt::format("{}: segment {} is beyond the end of the track ({} segments)", name, marker.segment, count);
            return std::nullopt;
        }
        const TrackPiece& piece = layout.m_pieces[marker.segment];
        const std::string on = SegmentName(marker.segment, segments[marker.segment].kind);
        if (!(marker.at >= 0.0f && marker.at <= 1.0f)) {
            error = fmt::format("{}: at {} is beyond the end of {}; at runs from 0 (its start) to 1 (its end)", name,
                                marker.at, on);
            return std::nullopt;
        }
        PlacedMarker placed;
        placed.tag = marker.tag;
        placed.segment = marker.segment;
        // On a piece from 20 to 30, an `at` of 0.5 gives z = 25. The height then follows the
        // piece's own curve, not a straight line between its ends.
        placed.z = piece.startZ + marker.at * piece.Length();
        placed.y = piece.HeightAt(placed.z);
        layout.m_markers.push_back(placed);
    }
    return layout;
}

const TrackPiece& TrackLayout::PieceAt(float z) const
{
    // Pieces are stored in rising Z, so the first one ending beyond z is the match, and a z
    // exactly on a joint belongs to the later piece. The fallback needs at least one piece, which
    // Build guarantees but a default-constructed layout does not have.
    for (const TrackPiece& piece : m_pieces)
        if (z < piece.endZ) return piece;
    return m_pieces.back();
}

float TrackLayout::SurfaceAt(float z) const
{
    // At the exact Z of a lip the piece found is already the Gap, so this gives the ground height,
    // while a marker at the end of the ramp keeps the lip's height.
    const TrackPiece& piece = PieceAt(z);
    return piece.HasRoad() ? piece.HeightAt(z) : m_groundHeight;
}

}  // namespace Game
