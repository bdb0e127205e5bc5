#include "game/platform_utils.h"

int main(int, char**) {
    print_banner();
    return 0;
}
