#include "pictures.h"
namespace artwork {
void console_pictures(Writer&) {}
}
