// Must not compile: the game layer cannot see the content layer.
#include "content/world/pose.h"
