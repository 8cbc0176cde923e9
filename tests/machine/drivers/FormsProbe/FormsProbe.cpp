// A test driver dispatched after the engine and the board's form-set driver. It parses every form
// set of the HII database as the engine's parser does, each into tables of its own, and reports
// per form set its GUID, the parse status and the pages and controls it made, so that machine
// tests see that the machine's own drivers' forms and the board's parse. Then, with the board's
// setup data that its own file carries, it builds the engine's merged tables over the whole
// database and reports the pages and controls each form set has there.

#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataSection.h"
#include "engine/support/FormatText.h"
#include "forms/parse/FormPackageExport.h"
#include "forms/parse/FormSetParser.h"
#include "forms/parse/HiiFormSets.h"
#include "forms/records/FormTables.h"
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

void TraceLine(const char16_t* format, auto... args) {
  char16_t line[200];
  FormatText(line, format, args...);
  TraceWide(line);
  platform::Trace("\n");
}

// The merged tables: per handle record, its form set's GUID and the pages and controls bound to
// its handle.
void ReportMergedTables(EFI_HANDLE image) {
  EFI_STATUS status = engine::LoadSetupData(image);
  if (!EFI_ERROR(status)) status = engine::IndexSetupData();
  if (!EFI_ERROR(status)) status = forms::ParseHiiFormSets();
  TraceLine(u"forms probe: merged status %r pages %d dynamic %d", status, forms::PageCount(),
            static_cast<uint32_t>(forms::DynamicPageCount()));
  if (EFI_ERROR(status)) return;
  for (const forms::HII_HANDLE_RECORD& record : forms::gHandleRecords) {
    if (record.hiiHandle == nullptr || !record.formsPackage) continue;
    uint32_t pages = 0, controls = 0;
    for (uint32_t id = 0; id < forms::PageCount(); ++id) {
      const forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
      if (page == nullptr || page->hiiHandle != record.hiiHandle) continue;
      ++pages;
      controls += page->controlCount;
    }
    const EFI_GUID guid =
        platform::ByteReader(record.formsPackage.get(), 22).Read<EFI_GUID>(6).value_or(EFI_GUID{});
    TraceLine(u"forms probe: merged form set %g pages %d controls %d", &guid, pages, controls);
  }
  forms::FreeParseTables();
  engine::ReleaseSetupData();
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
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
  ReportMergedTables(image);
  platform::Trace("forms probe: done\n");
  return EFI_SUCCESS;
}
