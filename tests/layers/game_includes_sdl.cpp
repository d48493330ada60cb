// Must not compile: a library's headers stay inside the platform service that uses it.
#include <SDL.h>
