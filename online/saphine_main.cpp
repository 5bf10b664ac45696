// saphine: the online resources pages of the site, one request per run.
#include "online/saphine_pages.h"

int main() {
    return vv::online::run_saphine();
}
