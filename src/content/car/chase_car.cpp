#include "content/car/chase_car.h"

#include "content/car/car_body.h"

namespace kb::content {

using namespace detail;

Template ChaseCarTemplate(std::shared_ptr<CarArt> art) {
  auto meshes = std::make_shared<CarMeshes>();
  if (!art) art = std::make_shared<CarArt>();
  return Template("ChaseCar", [meshes, art](Engine& e) -> GameObject& {
    GameObject& car = e.CreateObject("ChaseCar");
    Transform& root = car.transform();
    AddBody(e, root, *meshes, *art, art->chaseBody);
    AddCabin(e, root, *meshes, *art);
    // Wheels at rest height (the car's root stands at road level plus the ride height).
    const float y = kWheelMountY - 0.1f;
    for (float x : {-kWheelX, kWheelX})
      for (float z : {kWheelZ, -kWheelZ})
        AddWheelModel(e, root, {x, y, z}, *meshes, *art, art->chaseWheel);
    return car;
  });
}

}  // namespace kb::content
