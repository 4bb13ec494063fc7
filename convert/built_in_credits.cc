// The credit settings this program was built with.
#include "build_settings.h"
#include "convert/html_page_writer.h"

namespace dirweave {

CreditSettings BuiltInCredits() {
  return CreditSettings{build::kHomePageAddress, build::kContactAddress, build::kContactName,
                        build::kSiteAddress, build::kSiteText};
}

}  // namespace dirweave
