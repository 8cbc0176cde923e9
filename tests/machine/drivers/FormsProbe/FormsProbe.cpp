// A test driver dispatched after the engine and the board's form-set driver. It parses every form
// set of the HII database as the engine's parser does, each into tables of its own, and reports
// per form set its GUID, the parse status and the pages and controls it made, so that machine
// tests see that the machine's own drivers' forms and the board's parse.

#include "engine/support/FormatText.h"
#include "forms/parse/FormPackageExport.h"
#include "forms/parse/FormSetParser.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

void TraceWide(const char16_t* text) {
  char line[160];
  size_t n = 0;
  for (; text[n] != 0 && n < sizeof(line) - 1; ++n)
    line[n] = text[n] < 0x80 ? static_cast<char>(text[n]) : '?';
  platform::Trace(std::string_view(line, n));
}

struct ParseReport {
  EFI_STATUS status;
  uint32_t pages;
  uint32_t controls;
};

// As setup parses it, or (`asBrowser`) as the form browser shows a caller's handle.
ParseReport ParseOne(EFI_HII_HANDLE handle, std::span<const uint8_t> package, bool asBrowser) {
  forms::FormTableBuilder tables;
  uint32_t index = 0;
  tables.AppendVariable({}, index);
  tables.AppendPage({}, {}, index);  // the root page
  forms::FormSetParseContext context(tables);
  context.sendForm = asBrowser;
  ParseReport report{forms::ParseFormSet(context, handle, package), 0, 0};
  report.pages = tables.pageCount() - 1;
  forms::FormTableSet published;
  if (EFI_ERROR(tables.Publish(published))) return report;
  for (uint32_t id = 1; id < published.pages.table.count(); ++id)
    if (auto* page = reinterpret_cast<const forms::SETUP_PAGE_RECORD*>(
            published.pages.table.Entry(id, sizeof(forms::SETUP_PAGE_RECORD))))
      report.controls += page->controlCount;
  return report;
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  uint32_t parsed = 0;
  for (EFI_HII_HANDLE handle : forms::ListHiiHandles()) {
    uint64_t size = 0;
    forms::FormsPackageCopy copy = forms::ExportFormPackage(handle, size);
    if (!copy.bytes) continue;
    const EFI_GUID guid = platform::ByteReader(copy.span()).Read<EFI_GUID>(6).value_or(EFI_GUID{});
    const ParseReport report = ParseOne(handle, copy.span(), false);
    const ParseReport browser = ParseOne(handle, copy.span(), true);
    char16_t line[200];
    FormatText(line, u"forms probe: form set %g status %r browser %r pages %d controls %d", &guid,
               report.status, browser.status, browser.pages, browser.controls);
    TraceWide(line);
    platform::Trace("\n");
    if (!EFI_ERROR(report.status)) ++parsed;
  }
  platform::TraceHex("forms probe: form sets parsed ", parsed);
  platform::Trace("forms probe: done\n");
  return EFI_SUCCESS;
}
