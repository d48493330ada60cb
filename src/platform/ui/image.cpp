#include "platform/ui/image.h"

namespace kb {

void Image::Paint(UiPainter& painter, const RectTransform::Layout& layout) {}

}  // namespace kb
