#pragma once
// The driving scene's pedestrians: the "Pedestrians" object with its manager, as many as
// the quality level (or the command line, or the settings file) asks for, waiting at the
// crossings for the city's traffic.

namespace kb {
class Engine;
}

namespace kb::content {

class PedestrianManager;
class TrafficManager;

PedestrianManager& AddCityPedestrians(Engine& e, TrafficManager& traffic);

}  // namespace kb::content
