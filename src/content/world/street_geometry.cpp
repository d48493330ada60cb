// Streets and junctions: the asphalt with its markings, the raised pavements with their
// kerbs (dropped where a car park opens onto the street), zebra crossings and the street
// lamps.
#include <algorithm>
#include <cmath>

#include "content/world/city_model_parts.h"
#include "content/world/props.h"

namespace kb::content::detail {

using namespace city;

namespace {

Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

// Metres along a path to the point nearest `p`, and how far off it that point is.
float AlongPath(const std::vector<Vector3>& path, const Vector3& p, float* offPath = nullptr) {
  // A path of fewer than two points leaves these as they are: the result is 0 and the offset
  // infinite, which EntranceGaps then rejects.
  float best = INFINITY, bestAlong = 0, s = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vector3 a = Flat(path[i]), b = Flat(path[i + 1]), ab = b - a;
    float len = ab.magnitude();
    // Dividing by the squared length gives the fraction along the segment; a repeated point has no
    // length and counts as its own start.
    float t = len > 0 ? Mathf::Clamp01(Vector3::Dot(Flat(p) - a, ab) / (len * len)) : 0;
    float d = (Flat(p) - (a + ab * t)).magnitude();
    if (d < best) {
      best = d;
      bestAlong = s + t * len;
    }
    s += len;
  }
  if (offPath) *offPath = best;
  return bestAlong;
}

Vector3 PointAlong(const std::vector<Vector3>& path, float along, Vector3* dir) {
  float s = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vector3 ab = Flat(path[i + 1] - path[i]);
    float len = ab.magnitude();
    // The last segment also takes distances past the end of the path, so rounding in the caller's
    // length cannot drop through to the fallback below.
    if (along <= s + len || i + 2 == path.size()) {
      if (dir) *dir = len > 0 ? ab / len : Vector3::forward();
      return Vector3::Lerp(path[i], path[i + 1], len > 0 ? (along - s) / len : 0);
    }
    s += len;
  }
  if (dir) *dir = Vector3::forward();
  return path.empty() ? Vector3{} : path.back();
}

// A stretch of one pavement in metres along the trimmed path. It may start below 0 or end past the
// path's length, so AddStreets limits it before cutting.
struct Gap {
  float from, to;
};

// Where a car park opens onto this side of the street (metres along `walk`).
std::vector<Gap> EntranceGaps(const CityPlan& plan, const Street& st,
                              const std::vector<Vector3>& walk, float side) {
  std::vector<Gap> gaps;
  const float half = 8.0f;
  for (const ParkingLot& lot : plan.lots)
    for (const Vector3& e : lot.entrances) {
      float off = 0;
      // Entrances are matched to a street by lying within 0.5 m of its centre line. The position
      // is then measured again along the walk path, which starts later than the centre line. An
      // entrance at 50 m gives a gap from 42 to 58.
      AlongPath(st.centre, e, &off);
      if (off > 0.5f) continue;
      Vector3 dir;
      float along = AlongPath(walk, e);
      PointAlong(walk, along, &dir);
      // Side is 1 for the right of the path and -1 for the left; a car park on the other side
      // gives a product of zero or less.
      if (Vector3::Dot(Flat(lot.centre - e), RightOf(dir)) * side <= 0) continue;
      gaps.push_back({along - half, along + half});
    }
  // AddStreets moves along the walk gap by gap and relies on this order. The gaps are equally
  // wide, so their ends are in order too.
  std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.from < b.from; });
  return gaps;
}

bool InGap(const std::vector<Gap>& gaps, float along, float margin) {
  for (const Gap& g : gaps)
    if (along > g.from - margin && along < g.to + margin) return true;
  return false;
}

}  // namespace

// Builds one mesh piece per street. The road is cut back by kHalfRoad and the pavements by
// kBlockSetback at both ends, which leaves room for the square and the corners that AddJunctions
// lays there; the two must use the same constants.
void AddStreets(const CityPlan& plan, CityModel& model, CollisionMesh& solid, Tiles& glow) {
  for (size_t si = 0; si < plan.streets.size(); ++si) {
    const Street& st = plan.streets[si];
    MeshBuilder b(kSlots);
    const std::vector<Vector3> road = TrimPath(st.centre, kHalfRoad, kHalfRoad);
    b.Ribbon(Slot(CityMaterial::Road), road, kRoadWidth, CityModel::kRoadSurface, 12.0f, kHalfRoad);

    const std::vector<Vector3> walk = TrimPath(st.centre, kBlockSetback, kBlockSetback);
    const float walkLen = PathLength(walk);
    for (float side : {-1.0f, 1.0f}) {
      const std::vector<Gap> gaps = EntranceGaps(plan, st, walk, side);
      // The pavement in pieces between the dropped kerbs, each with its kerb walls.
      float start = 0;
      auto pavement = [&](float from, float to) {
        // Drops slivers, and also the empty or negative stretches left when gaps overlap or run
        // past an end of the walk.
        if (to - from < 0.5f) return;
        // TrimPath takes the lengths to cut off each end, so the far end is given as what remains.
        // On a 100 m walk, the piece from 0 to 42 cuts 0 and 58.
        std::vector<Vector3> part = TrimPath(walk, from, walkLen - to);
        // A builder of its own, so that the collision mesh receives this piece alone and not the
        // street geometry already in b.
        MeshBuilder p(kSlots);
        p.Band(Slot(CityMaterial::Pavement), OffsetPath(part, side * kHalfRoad),
               OffsetPath(part, side * kBlockSetback), kKerbHeight, 3.0f, kKerbHeight,
               Slot(CityMaterial::Kerb));
        p.AppendCollision(solid);
        b.Append(p);
      };
      for (const Gap& g : gaps) {
        pavement(start, std::max(start, g.from));
        // Across the opening, a flat strip at road height takes the place of the raised pavement
        // and adds no collision.
        std::vector<Vector3> part =
            TrimPath(walk, std::max(0.0f, g.from), walkLen - std::min(walkLen, g.to));
        b.Band(Slot(CityMaterial::Asphalt), OffsetPath(part, side * kHalfRoad),
               OffsetPath(part, side * kBlockSetback), CityModel::kRoadSurface, 8.0f);
        start = g.to;
      }
      pavement(start, walkLen);

      // Lamps by the kerb, every 33 m, the two sides staggered.
      for (float s = side > 0 ? 9.0f : 25.5f; s < walkLen - 4.0f; s += 33.0f) {
        // The margin keeps lamps 2 m clear of an opening. On the right side they fall at 9, 42 and
        // 75 m, so a gap from 42 to 58 removes the second.
        if (InGap(gaps, s, 2.0f)) continue;
        Vector3 dir;
        Vector3 at = PointAlong(walk, s, &dir);
        Vector3 out = RightOf(dir) * side;
        // Just behind the kerb line, standing on the raised pavement; -out points back towards the
        // road.
        Vector3 base = at + out * (kHalfRoad + 0.55f);
        base.y = kKerbHeight;
        AddStreetLamp(b, glow.At(base), &solid, base, -out);
      }
    }
    EmitPiece(model, "Street " + std::to_string(si) + " " + st.name, b);
  }
}

void AddJunctions(const CityPlan& plan, CityModel& model, CollisionMesh& solid) {
  // The grid's junctions must come first in plan.junctions, because the crossings below are chosen
  // by index alone.
  const int gridJunctions = kGridLines * kGridLines;
  for (size_t ji = 0; ji < plan.junctions.size(); ++ji) {
    const Junction& j = plan.junctions[ji];
    const Vector3 c = j.position;
    MeshBuilder b(kSlots);
    const float h = kHalfRoad, y = CityModel::kRoadSurface, t = 8.0f;
    // Texture coordinates are world positions divided by 8, so the asphalt pattern repeats every 8
    // m regardless of where the junction lies.
    b.Quad(Slot(CityMaterial::Asphalt), c + Vector3(-h, y, -h), c + Vector3(-h, y, h),
           c + Vector3(h, y, h), c + Vector3(h, y, -h), Vector3::up(),
           {(c.x - h) / t, (c.z - h) / t}, {(c.x - h) / t, (c.z + h) / t},
           {(c.x + h) / t, (c.z + h) / t}, {(c.x + h) / t, (c.z - h) / t});
    const float o = kBlockSetback;
    // Pavement corners, and pavement straight across where no street leaves.
    for (int sx = -1; sx <= 1; sx += 2)
      for (int sz = -1; sz <= 1; sz += 2) {
        // For a negative sx or sz the outer edge has the smaller coordinate, hence the min and max
        // below.
        float x0 = c.x + sx * h, x1 = c.x + sx * o, z0 = c.z + sz * h, z1 = c.z + sz * o;
        RaisedRect(b, &solid, std::min(x0, x1), std::min(z0, z1), std::max(x0, x1),
                   std::max(z0, z1), kKerbHeight, CityMaterial::Pavement, CityMaterial::Kerb, 3);
      }
    // Arms: north, east, south, west.
    const Vector3 dirs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    // The order of dirs must match the order of j.arms, which is read with the same index.
    for (int a = 0; a < 4; ++a) {
      const Vector3 d = dirs[a], across = RightOf(d);
      if (!j.arms[a]) {
        // Opposite corners of the strip between two pavement corners, closing the side that has no
        // street.
        Vector3 p0 = c + d * h - across * h, p1 = c + d * o + across * h;
        RaisedRect(b, &solid, std::min(p0.x, p1.x), std::min(p0.z, p1.z), std::max(p0.x, p1.x),
                   std::max(p0.z, p1.z), kKerbHeight, CityMaterial::Pavement, CityMaterial::Kerb,
                   3);
        continue;
      }
      if (static_cast<int>(ji) >= gridJunctions) continue;
      // A zebra crossing on each arm of the grid's junctions.
      const float y2 = y + 0.015f;
      for (int k = 0; k < 9; ++k) {
        // Stripe centres run from -4 to 4 m across the arm, 1 m apart. Each stripe is 0.5 m wide
        // and 3 m long, so the first covers -4.25 to -3.75.
        float u = -4.0f + static_cast<float>(k);
        Vector3 a0 = c + d * 5.6f + across * (u - 0.25f), a1 = c + d * 8.6f + across * (u + 0.25f);
        a0.y = a1.y = y2;
        Vector3 q0 = a0, q1 = c + d * 8.6f + across * (u - 0.25f), q2 = a1,
                q3 = c + d * 5.6f + across * (u + 0.25f);
        q1.y = q3.y = y2;
        b.Quad(Slot(CityMaterial::RoadPaint), q0, q1, q2, q3, Vector3::up(), {0, 0}, {0, 1}, {1, 1},
               {1, 0});
      }
    }
    EmitPiece(model, "Junction " + std::to_string(ji), b);
  }
}

}  // namespace kb::content::detail
