#include "platform/ui/text.h"

namespace kb {

void Text::Paint(UiPainter& painter, const RectTransform::Layout& layout) {}

}  // namespace kb
