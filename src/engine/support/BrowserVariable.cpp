#include "engine/support/BrowserVariable.h"

#include <string_view>

#include "engine/support/ConfigString.h"
#include "engine/support/HiiServices.h"
#include "engine/support/Memory.h"
#include "platform/Pool.h"

namespace {

// The browser answers without a routing header, but Configuration Routing wants one: a header
// of the right form goes in front. Its values do not matter; the browser skips the header when
// it stores.
constexpr std::u16string_view kPlaceholderHeader =
    u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";
static_assert(kPlaceholderHeader.size() * sizeof(char16_t) == 112);

}  // namespace

EFI_STATUS UpdateBrowserVariable(UINTN size, const void* data, const EFI_GUID* vendor,
                                 const char16_t* name) {
  EFI_FORM_BROWSER2_PROTOCOL* browser = LocatedFormBrowser();
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = LocatedConfigRouting();
  if (browser == nullptr || routing == nullptr) return EFI_NOT_FOUND;

  UINTN resultsSize = 0;
  EFI_STATUS status = browser->BrowserCallback(browser, &resultsSize, nullptr, true, vendor, name);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  // The header, the browser's answer and a terminator of our own whatever the answer holds.
  constexpr UINTN kHeaderBytes = kPlaceholderHeader.size() * sizeof(char16_t);
  if (resultsSize > UINTN(-1) - kHeaderBytes - sizeof(char16_t)) return EFI_OUT_OF_RESOURCES;
  UINTN requestSize = kHeaderBytes + resultsSize + sizeof(char16_t);
  platform::PoolPtr<char16_t> request(static_cast<char16_t*>(AllocZeroedBuffer(requestSize)));
  if (!request) return EFI_OUT_OF_RESOURCES;
  kPlaceholderHeader.copy(request.get(), kPlaceholderHeader.size());
  status = browser->BrowserCallback(browser, &resultsSize,
                                    request.get() + kPlaceholderHeader.size(), true, vendor, name);
  if (EFI_ERROR(status)) return status;
  StripConfigValues(request.get(), requestSize);

  char16_t* config = nullptr;
  char16_t* progress = nullptr;
  status = routing->BlockToConfig(routing, request.get(), static_cast<const uint8_t*>(data), size,
                                  &config, &progress);
  if (EFI_ERROR(status)) return status;
  platform::PoolPtr<char16_t> configOwner(config);
  UINTN configSize = (std::u16string_view(config).size() + 1) * sizeof(char16_t);
  return browser->BrowserCallback(browser, &configSize, config, false, vendor, name);
}
