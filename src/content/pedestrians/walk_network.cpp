/*
 * Turns the city plan into corners joined by walks. The constructor adds junctions and their
 * corners first, because walks refer to corners by index, then the pavements, and last the links
 * and crossings round each junction. AddWalk stores a walk and lists it at its corners;
 * AddCrossing goes through it and then marks the stretch of road. At turns a distance along a walk
 * into a place and a direction.
 */
#include "content/pedestrians/walk_network.h"

#include <algorithm>
#include <cmath>

#include "content/world/city_model.h"
#include "content/world/city_plan.h"
#include "content/world/mesh_builder.h"

namespace kb::content {

namespace {

float Length(const std::vector<Vector3>& points) {
  float s = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    Vector3 d = points[i] - points[i - 1];
    // Height is left out, as it is in At; both must measure alike or distances along a walk would
    // not match its length.
    d.y = 0;
    s += d.magnitude();
  }
  return s;
}

}  // namespace

int WalkNetwork::AddJunction(const Vector3& centre) {
  junctions_.push_back(centre);
  return static_cast<int>(junctions_.size()) - 1;
}

int WalkNetwork::AddCorner(const Vector3& p, int junction) {
  corners_.push_back({p, junction, {}});
  return static_cast<int>(corners_.size()) - 1;
}

int WalkNetwork::AddWalk(int from, int to, std::vector<Vector3> points, int street) {
  Walk w;
  w.from = from;
  w.to = to;
  w.points = std::move(points);
  w.length = Length(w.points);
  w.street = street;
  walks_.push_back(std::move(w));
  const int id = static_cast<int>(walks_.size()) - 1;
  corners_[from].walks.push_back(id);
  // A walk that returns to its own corner is listed there once, not twice.
  if (to != from) corners_[to].walks.push_back(id);
  return id;
}

int WalkNetwork::AddCrossing(int from, int to, float kerb, float roadHeight, int junction) {
  const Vector3 a = corners_[from].position, b = corners_[to].position;
  Vector3 d = b - a;
  d.y = 0;
  const float len = d.magnitude();
  // Two corners in the same place give no direction, so a fixed one avoids dividing by zero.
  const Vector3 u = len > 0 ? d / len : Vector3::forward();
  // Down off the kerb, over the road, up onto the far kerb.
  const float step = 0.15f;
  auto at = [&](float s, float y) {
    Vector3 p = a + u * s;
    p.y = y;
    return p;
  };
  // With corners 13.6 apart and a kerb of 3, the road runs from 3 to 10.6 and the ramps end at
  // 3.15 and 10.45. The points stay in order only while the length exceeds twice the kerb plus
  // step.
  std::vector<Vector3> pts{a,
                           at(kerb, a.y),
                           at(kerb + step, roadHeight),
                           at(len - kerb - step, roadHeight),
                           at(len - kerb, b.y),
                           b};
  const int id = AddWalk(from, to, std::move(pts));
  // Taken after AddWalk, since growing the vector may move its elements.
  Walk& w = walks_[id];
  w.crossing = true;
  w.roadFrom = kerb;
  w.roadTo = len - kerb;
  w.junction = junction;
  return id;
}

WalkNetwork::Spot WalkNetwork::At(int walk, float along) const {
  const Walk& w = walks_[walk];
  float s = 0;
  along = std::clamp(along, 0.0f, w.length);
  for (size_t i = 1; i < w.points.size(); ++i) {
    Vector3 d = w.points[i] - w.points[i - 1];
    d.y = 0;
    const float len = d.magnitude();
    if (len <= 0) continue;
    // With stretches of 3 and 4 metres, 5 along falls in the second at t = 0.5. The last stretch
    // also takes a distance that rounding has left just past the end.
    if (along <= s + len || i + 1 == w.points.size()) {
      const float t = std::clamp((along - s) / len, 0.0f, 1.0f);
      return {Vector3::Lerp(w.points[i - 1], w.points[i], t), d / len};
    }
    s += len;
  }
  return {w.points.empty() ? Vector3{} : w.points.front(), Vector3::forward()};
}

Vector3 WalkNetwork::CrossingMiddle(int walk) const {
  const Walk& w = walks_[walk];
  return At(walk, (w.roadFrom + w.roadTo) * 0.5f).position;
}

WalkNetwork::WalkNetwork(const CityPlan& plan, float inset) {
  using namespace city;
  // Four pavement corners round every junction: south-west, south-east, north-west,
  // north-east.
  auto corner = [](int junction, float sx, float sz) {
    // Must match the order in which the loops below add corners, x changing fastest, into an empty
    // list: junction 2's south-east corner is 2 * 4 + 1 = 9.
    return junction * 4 + (sx > 0 ? 1 : 0) + (sz > 0 ? 2 : 0);
  };
  for (size_t j = 0; j < plan.junctions.size(); ++j) {
    AddJunction(plan.junctions[j].position);
    for (float sz : {-1.0f, 1.0f})
      for (float sx : {-1.0f, 1.0f}) {
        Vector3 p = plan.junctions[j].position + Vector3(sx * inset, 0, sz * inset);
        p.y = kKerbHeight;
        AddCorner(p, static_cast<int>(j));
      }
  }
  auto nearestCorner = [&](int junction, const Vector3& p) {
    int best = -1;
    float bestD = INFINITY;
    for (int q = 0; q < 4; ++q) {
      Vector3 d = corners_[junction * 4 + q].position - p;
      d.y = 0;
      if (d.magnitude() < bestD) {
        bestD = d.magnitude();
        best = junction * 4 + q;
      }
    }
    // An end a metre or more from all four corners matches none, and that pavement is then left
    // out.
    return bestD < 1.0f ? best : -1;
  };

  // Both pavements of every street, corner to corner.
  for (size_t si = 0; si < plan.streets.size(); ++si) {
    const Street& st = plan.streets[si];
    // Trimming and offsetting by the same inset brings the ends to the corners: a street going
    // straight north from a junction at the origin starts its pavements at x = ±6.8, z = 6.8.
    const std::vector<Vector3> middle = TrimPath(st.centre, inset, inset);
    for (float side : {-1.0f, 1.0f}) {
      std::vector<Vector3> pts = OffsetPath(middle, side * inset);
      if (pts.size() < 2) continue;
      const int a = nearestCorner(st.from, pts.front()), b = nearestCorner(st.to, pts.back());
      if (a < 0 || b < 0) continue;
      for (Vector3& p : pts) p.y = kKerbHeight;
      // The ends are moved exactly onto the corners, so that walks meeting there join without a
      // gap.
      pts.front() = corners_[a].position;
      pts.back() = corners_[b].position;
      AddWalk(a, b, std::move(pts), static_cast<int>(si));
    }
  }

  // Round each junction: the pavement straight across where no street leaves, a zebra
  // crossing over each arm of the grid's junctions.
  const int gridJunctions = kGridLines * kGridLines;
  // Each pair holds the x and z signs of a corner; the row number is also the index into the
  // junction's arms.
  const float sides[4][2][2] = {
      {{-1, 1}, {1, 1}},    // north arm: north-west to north-east
      {{1, 1}, {1, -1}},    // east arm
      {{1, -1}, {-1, -1}},  // south arm
      {{-1, -1}, {-1, 1}},  // west arm
  };
  for (size_t j = 0; j < plan.junctions.size(); ++j) {
    const int ji = static_cast<int>(j);
    for (int arm = 0; arm < 4; ++arm) {
      const int a = corner(ji, sides[arm][0][0], sides[arm][0][1]);
      const int b = corner(ji, sides[arm][1][0], sides[arm][1][1]);
      // Beyond the grid's junctions, an arm with a street gets neither a link nor a crossing here.
      if (!plan.junctions[j].arms[arm])
        AddWalk(a, b, {corners_[a].position, corners_[b].position});
      else if (ji < gridJunctions)
        AddCrossing(a, b, inset - kHalfRoad, CityModel::kRoadSurface, ji);
    }
  }
}

}  // namespace kb::content
