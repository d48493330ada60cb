#pragma once
// The paint screen: three sliders (red, green, blue, each 0..1) mixing the body colour.
// Every move repaints every body in the scene at once and stores the colour, which later
// cars pick up when they are created.

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class ColorSelection : public Behaviour {
  KB_BEHAVIOUR(ColorSelection)
  KB_INVOCABLE(ColorSelection, redColorChanged, greenColorChanged, blueColorChanged)

 public:
  Ref<Slider> redSlider;
  Ref<Slider> greenSlider;
  Ref<Slider> blueSlider;

  // All three do the same: the colour always comes from the three sliders together.
  void redColorChanged();
  void greenColorChanged();
  void blueColorChanged();

 private:
  void Paint();
};

}  // namespace kb::game
