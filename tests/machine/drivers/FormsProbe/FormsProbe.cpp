// A test driver dispatched after the engine and the board's form-set driver. It parses every form
// set of the HII database as the engine's parser does, each into tables of its own, and reports
// per form set its GUID, the parse status and the pages and controls it made, so that machine
// tests see that the machine's own drivers' forms and the board's parse. Then, with the board's
// setup data that its own file carries, it builds the engine's merged tables over the whole
// database and reports the pages and controls each form set has there.

#include <vector>

#include "driver/HookTable.h"
#include "engine/boot/BootOptions.h"
#include "engine/boot/LoadOption.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/security/SecureBootKeys.h"
#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataSection.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "engine/support/Variables.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionChange.h"
#include "forms/conditions/ConditionState.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/parse/FormPackageExport.h"
#include "forms/parse/FormSetParser.h"
#include "forms/parse/HiiFormSets.h"
#include "forms/parse/PendingPackages.h"
#include "forms/records/FormTables.h"
#include "forms/save/SaveActions.h"
#include "forms/session/SetupData.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/HiiConfig.h"
#include "platform/uefi/ImageSecurity.h"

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

// The probe's own form set, as another driver publishes one: its values live in a variable that
// its Configuration Access interface reads and writes.
constexpr uint8_t kProbeForms[] = {
#include "ProbeForms.inc"
};
constexpr EFI_GUID kProbeFormSet = {
    0xA4C0E6B2, 0x3D51, 0x4F87, {0x9C, 0x2E, 0x5B, 0x7D, 0x1A, 0x0F, 0x4C, 0x38}};
constexpr char16_t kProbeStore[] = u"ProbeTuning";
constexpr UINTN kProbeStoreSize = 4;

struct __attribute__((packed)) ProbePath {
  uint8_t type = 1, subType = 4;
  uint16_t length = 20;
  EFI_GUID vendor = kProbeFormSet;
  uint8_t end[4] = {0x7F, 0xFF, 4, 0};
};
ProbePath gProbePath;

EFI_HII_CONFIG_ROUTING_PROTOCOL* Routing() {
  return platform::LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>(
      EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID);
}

void ReadProbeStore(uint8_t (&data)[kProbeStoreSize]) {
  UINTN size = kProbeStoreSize;
  EFI_GUID vendor = kProbeFormSet;
  if (EFI_ERROR(
          platform::RuntimeServices().GetVariable(kProbeStore, &vendor, nullptr, &size, data)))
    std::memcpy(data, "\x01\x00\x00\x00", kProbeStoreSize);
}

EFI_STATUS EFIAPI ProbeExtract(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                               char16_t** progress, char16_t** results) {
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = Routing();
  if (request == nullptr || routing == nullptr) return EFI_NOT_FOUND;
  uint8_t data[kProbeStoreSize];
  ReadProbeStore(data);
  return routing->BlockToConfig(routing, request, data, sizeof(data), results, progress);
}

EFI_STATUS EFIAPI ProbeRoute(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* config,
                             char16_t** progress) {
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = Routing();
  if (config == nullptr || routing == nullptr) return EFI_INVALID_PARAMETER;
  uint8_t data[kProbeStoreSize];
  ReadProbeStore(data);
  UINTN size = sizeof(data);
  // The WIDTH field of the block the browser sent, read from the config string.
  const char16_t* width = config;
  while (*width != 0 && !(width[0] == u'W' && width[1] == u'I' && width[2] == u'D' &&
                          width[3] == u'T' && width[4] == u'H' && width[5] == u'='))
    ++width;
  uint64_t sent = 0;
  for (const char16_t* digit = *width != 0 ? width + 6 : width; *digit != 0 && *digit != u'&';
       ++digit)
    sent = sent * 16 + (*digit <= u'9' ? *digit - u'0' : (*digit | 0x20) - u'a' + 10);
  platform::TraceHex("forms probe: route config width ", sent);
  EFI_STATUS status = routing->ConfigToBlock(routing, config, data, &size, progress);
  if (EFI_ERROR(status)) return status;
  EFI_GUID vendor = kProbeFormSet;
  return platform::RuntimeServices().SetVariable(
      kProbeStore, &vendor, EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS,
      sizeof(data), data);
}

EFI_STATUS EFIAPI ProbeCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION, uint16_t,
                                uint8_t, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
  return EFI_UNSUPPORTED;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gProbeAccess = {ProbeExtract, ProbeRoute, ProbeCallback};

void PublishProbeForms() {
  EFI_HANDLE handle = nullptr;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  EFI_STATUS status = boot.InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID,
                                                    EFI_NATIVE_INTERFACE, &gProbePath);
  if (!EFI_ERROR(status))
    status = boot.InstallProtocolInterface(&handle, &EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID,
                                           EFI_NATIVE_INTERFACE, &gProbeAccess);
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  EFI_HII_HANDLE hii = nullptr;
  if (!EFI_ERROR(status) && database != nullptr)
    status = database->NewPackageList(
        database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(kProbeForms), handle, &hii);
  TraceLine(u"forms probe: own form set published %r", status);
}

// The engine's own texts (the titles of its message boxes): the package list the engine
// registered, found by the GUID of the copy this image carries.
void UseEngineStrings(EFI_HANDLE image) {
  void* carried = nullptr;
  if (EFI_ERROR(platform::BootServices().OpenProtocol(image, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID,
                                                      &carried, image, nullptr,
                                                      EFI_OPEN_PROTOCOL_GET_PROTOCOL)) ||
      carried == nullptr)
    return;
  const EFI_GUID guid = static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(carried)->PackageListGuid;
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  for (EFI_HII_HANDLE handle : forms::ListHiiHandles()) {
    EFI_HII_PACKAGE_LIST_HEADER header{};
    UINTN size = sizeof(header);
    database->ExportPackageLists(database, handle, &size, &header);
    if (size >= sizeof(header) && EFI_GUID(header.PackageListGuid) == guid) {
      SetEngineHiiHandle(handle);
      return;
    }
  }
}

// One question of another driver's form set that the round trip changes.
struct Edit {
  EFI_GUID formSet;
  uint32_t control;
  uint32_t variable;
  uint16_t offset;
  uint16_t width;
  uint64_t before;
  uint64_t after;
};

uint64_t ReadValue(uint32_t variable, uint16_t offset, uint16_t width) {
  uint64_t value = 0;
  forms::GetVariableValue(variable, offset, width, &value, false);
  return value;
}

// A value of the question other than its current one: the other state of a check box, another
// option of a one-of.
std::optional<uint64_t> OtherValue(const forms::SETUP_CONTROL_RECORD& control, uint64_t current) {
  const forms::ifr::IfrOp op(forms::ifr::QuestionOpcode(control));
  if (op.code() == forms::ifr::CHECKBOX) return current == 0 ? 1 : 0;
  if (op.code() != forms::ifr::ONE_OF) return std::nullopt;
  for (const forms::OneOfOption& option : forms::CollectOneOfOptions(control))
    if (option.value != current) return option.value;
  return std::nullopt;
}

// The first plain check box or one-of of each other driver's form set whose var store answers
// through configuration routing; questions with a callback are left alone (their drivers may
// open dialogs of their own).
std::vector<Edit> ChooseEdits() {
  std::vector<Edit> edits;
  for (const forms::HII_HANDLE_RECORD& record : forms::gHandleRecords) {
    if (record.hiiHandle == nullptr || !record.formsPackage) continue;
    const EFI_GUID guid =
        platform::ByteReader(record.formsPackage.get(), 22).Read<EFI_GUID>(6).value_or(EFI_GUID{});
    bool chosen = false;
    for (uint32_t id = 0; id < forms::PageCount() && !chosen; ++id) {
      const forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
      if (page == nullptr || page->hiiHandle != record.hiiHandle) continue;
      for (uint32_t slot = 0; slot < page->controlCount && !chosen; ++slot) {
        const forms::SETUP_CONTROL_RECORD* control = forms::GetControl(page->controlOffsets[slot]);
        if (control == nullptr || control->variableIndex == forms::kNoVariable ||
            (control->flags & forms::SETUP_CONTROL_READ_ONLY) != 0)
          continue;
        if ((control->flags & forms::SETUP_CONTROL_INTERACTIVE) != 0) continue;
        forms::SETUP_VARIABLE_RECORD* variable = forms::GetVariable(control->variableIndex);
        if (variable == nullptr || forms::IsNvramVariable(control->variableIndex, *variable))
          continue;
        const uint16_t width = forms::ifr::GetQuestionWidth(forms::ifr::QuestionOpcode(*control));
        const uint16_t offset = forms::ifr::GetVariableOffset(*control);
        if (width == 0 || width > 8) continue;
        UINTN size = 0;
        platform::PoolPtr<uint8_t> stored(forms::ReadVariable(control->variableIndex, &size));
        if (!stored || size < static_cast<UINTN>(offset) + width) continue;
        const uint64_t before = ReadValue(control->variableIndex, offset, width);
        const std::optional<uint64_t> after = OtherValue(*control, before);
        if (!after) continue;
        edits.push_back({guid, page->controlOffsets[slot], control->variableIndex, offset, width,
                         before, *after});
        chosen = true;
      }
    }
  }
  return edits;
}

// The controls of the probe's own form, in page order.
std::vector<uint32_t> ProbeControls() {
  std::vector<uint32_t> offsets;
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    const forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr) continue;
    for (const forms::HII_HANDLE_RECORD& record : forms::gHandleRecords) {
      if (record.hiiHandle != page->hiiHandle || !record.formsPackage) continue;
      const EFI_GUID guid = platform::ByteReader(record.formsPackage.get(), 22)
                                .Read<EFI_GUID>(6)
                                .value_or(EFI_GUID{});
      if (guid != kProbeFormSet) continue;
      for (uint32_t slot = 0; slot < page->controlCount; ++slot)
        offsets.push_back(page->controlOffsets[slot]);
    }
  }
  return offsets;
}

uint8_t StoredProbeByte(size_t offset) {
  uint8_t data[kProbeStoreSize];
  ReadProbeStore(data);
  return data[offset];
}

// What a user does on the probe's form: the check box shows and grays rows without storing
// anything; an edit goes back with "Load Previous Values" and to the form's default with "Load
// Optimized Defaults", and the language stays.
void PlayProbeForm() {
  std::vector<uint32_t> controls = ProbeControls();
  if (controls.size() < 4) {
    TraceLine(u"forms probe: own form controls %d", static_cast<uint32_t>(controls.size()));
    return;
  }
  const uint32_t fan = controls[0], turbo = controls[1], ratio = controls[2];
  uint32_t note = controls.back();  // the text row after the ratio and its check
  for (uint32_t offset : controls)
    if (forms::ControlKind(*forms::GetControl(offset)) == forms::SETUP_CONTROL_KIND::TEXT)
      note = offset;
  auto states = [&](const char16_t* what) {
    TraceLine(u"forms probe: conditions %s ratio %d note %d stored turbo %d", what,
              forms::GetControlConditionState(*forms::GetControl(ratio)),
              forms::GetControlConditionState(*forms::GetControl(note)), StoredProbeByte(1));
  };
  const uint8_t off = 0, on = 1;
  forms::ChangeQuestionValue(turbo, &off, 1);
  states(u"off");
  forms::ChangeQuestionValue(turbo, &on, 1);
  states(u"on");

  // A save while the driver's NO_SUBMIT_IF holds shows its message and stores nothing.
  const uint8_t highest = 60;
  forms::ChangeQuestionValue(ratio, &highest, 1);
  platform::Trace("forms probe: submitting a refused ratio\n");
  const bool submitted = forms::SaveChanges(nullptr);
  TraceLine(u"forms probe: refused save %d stored ratio %d", submitted ? 1 : 0, StoredProbeByte(2));
  forms::LoadPreviousValues(false, 0);

  uint16_t language = 0xFFFF;
  forms::GetVariableValue(forms::kLanguageVariable, 0, 2, &language, false);
  const uint8_t quiet = 0;
  forms::ChangeQuestionValue(fan, &quiet, 1);
  const uint64_t edited = ReadValue(forms::GetControl(fan)->variableIndex, 0, 1);
  forms::LoadPreviousValues(false, 0);
  const uint64_t previous = ReadValue(forms::GetControl(fan)->variableIndex, 0, 1);
  forms::LoadDefaults(forms::gStdDefaultsCache.Get(), nullptr);
  const uint64_t defaults = ReadValue(forms::GetControl(fan)->variableIndex, 0, 1);
  uint16_t languageAfter = 0xFFFF;
  forms::GetVariableValue(forms::kLanguageVariable, 0, 2, &languageAfter, false);
  TraceLine(u"forms probe: fan stored %d edited %d previous %d defaults %d language %d %d",
            StoredProbeByte(0), static_cast<uint32_t>(edited), static_cast<uint32_t>(previous),
            static_cast<uint32_t>(defaults), language, languageAfter);
  forms::LoadPreviousValues(false, 0);
}

// The stored BootOrder and whether option `number` is active, as one trace line.
void TraceBootState(const char16_t* what, uint16_t number) {
  UINTN size = 0;
  platform::PoolPtr<uint16_t> order(static_cast<uint16_t*>(
      ReadVariableAlloc(u"BootOrder", &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size)));
  char16_t listed[64] = {};
  for (size_t i = 0; order && i < size / 2 && i < 8; ++i)
    FormatText(listed + i * 5, u"%04x ", order.get()[i]);
  char16_t name[16];
  FormatText(name, u"Boot%04X", number);
  UINTN optionSize = 0;
  platform::PoolPtr<uint32_t> option(static_cast<uint32_t*>(
      ReadVariableAlloc(name, &EFI_GLOBAL_VARIABLE_GUID, nullptr, &optionSize)));
  TraceLine(u"forms probe: boot %s option %04x active %d order %s", what, number,
            option ? (*option.get() & LOAD_OPTION_ACTIVE) : 9, listed);
}

// The user puts "Disabled" into the first boot slot and saves; then puts the option back.
void DisableFirstBootSlot() {
  EnumerateLoadOptions();
  forms::LoadVariableCache(nullptr);
  uint16_t first = 0;
  if (EFI_ERROR(forms::GetVariableValue(forms::kBootOrderVariable, 0, 2, &first, false)) ||
      gBootOptions.empty())
    return;
  TraceBootState(u"before", first);
  const uint16_t disabled = gBootOrderDisabledMarker;
  forms::SetVariableValue(forms::kBootOrderVariable, 0, 2, &disabled);
  const bool saved = forms::SaveChanges(nullptr);
  TraceBootState(saved ? u"disabled" : u"unsaved", first);
  forms::LoadVariableCache(nullptr);
  forms::SetVariableValue(forms::kBootOrderVariable, 0, 2, &first);
  forms::SaveChanges(nullptr);
  TraceBootState(u"restored", first);
}

// Changes one question of every other driver's form set that allows it, saves, and reads the
// values back from the drivers: what reached them through configuration routing. Then puts the
// old values back the same way.
void RunSettingsRoundTrip(EFI_HANDLE image) {
  EFI_STATUS status = engine::LoadSetupData(image);
  if (!EFI_ERROR(status)) status = engine::IndexSetupData();
  if (!EFI_ERROR(status)) status = forms::InitializeSetupData();
  TraceLine(u"forms probe: settings loaded %r variables %d", status, forms::VariableCount());
  if (EFI_ERROR(status)) return;
  // Drivers fill parts of their forms when they are told that the forms open.
  const bool changed = forms::PackageChangesPending();
  const uint32_t pagesBefore = forms::PageCount();
  status = forms::DrainPendingPackages();
  TraceLine(u"forms probe: package changes %d drained %r pages %d then %d", changed ? 1 : 0, status,
            pagesBefore, forms::PageCount());
  std::vector<Edit> edits = ChooseEdits();
  for (const Edit& edit : edits) {
    const EFI_STATUS changed = forms::ChangeQuestionValue(edit.control, &edit.after, edit.width);
    UINTN size = 0;
    platform::PoolPtr<uint8_t> cached(forms::GetCachedVariable(edit.variable, &size));
    const EFI_STATUS stored =
        cached ? forms::StoreVariable(edit.variable, cached.get(), size) : EFI_NOT_FOUND;
    TraceLine(u"forms probe: change %g question %d status %r cached %d store %r", &edit.formSet,
              forms::GetControl(edit.control)->questionId, changed,
              static_cast<uint32_t>(ReadValue(edit.variable, edit.offset, edit.width)), stored);
  }
  const bool saved = forms::SaveChanges(nullptr);
  TraceLine(u"forms probe: settings saved %d edits %d", saved ? 1 : 0,
            static_cast<uint32_t>(edits.size()));
  for (const Edit& edit : edits) {
    UINTN size = 0;
    platform::PoolPtr<uint8_t> stored(forms::ReadVariable(edit.variable, &size));
    uint64_t value = 0;
    if (stored && size >= static_cast<UINTN>(edit.offset) + edit.width)
      std::memcpy(&value, stored.get() + edit.offset, edit.width);
    TraceLine(u"forms probe: setting %g offset %d before %d asked %d stored %d", &edit.formSet,
              edit.offset, static_cast<uint32_t>(edit.before), static_cast<uint32_t>(edit.after),
              static_cast<uint32_t>(value));
  }
  for (const Edit& edit : edits) forms::ChangeQuestionValue(edit.control, &edit.before, edit.width);
  forms::SaveChanges(nullptr);
  PlayProbeForm();
  DisableFirstBootSlot();
  forms::FreeParseTables();
  engine::ReleaseSetupData();
}

}  // namespace

// The Secure Boot page's key states through the driver's own hook rows: db equal to its
// default, KEK present; then a dbx whose signature size of 0 cannot be walked, which must stop
// the update (and not hang it) and leave the states as they were.
std::vector<uint8_t> SignatureList(const EFI_GUID& type, uint32_t signatureSize, uint8_t fill) {
  std::vector<uint8_t> list(sizeof(EFI_SIGNATURE_LIST) + signatureSize, fill);
  const EFI_SIGNATURE_LIST header{type, static_cast<uint32_t>(list.size()), 0, signatureSize};
  std::memcpy(list.data(), &header, sizeof header);
  return list;
}

void TraceSecureKeys(const char16_t* when) {
  uint8_t states[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  UINTN size = sizeof states;
  const EFI_STATUS status = platform::RuntimeServices().GetVariable(
      kSecureVarPresentName, &SECURE_VAR_PRESENT_GUID, nullptr, &size, states);
  TraceLine(u"forms probe: secure keys %s %r %d %d %d %d %d %d", when, status, states[0], states[1],
            states[2], states[3], states[4], states[5]);
}

void ProbeSecureBootKeys() {
  InstallHookTable(BuildTimeHookTable());
  constexpr uint32_t kStore =
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  auto& runtime = platform::RuntimeServices();
  const std::vector<uint8_t> db = SignatureList(EFI_CERT_SHA256_GUID, 48, 0x5A);
  const std::vector<uint8_t> kek = SignatureList(EFI_CERT_X509_GUID, 80, 0x3C);
  std::vector<uint8_t> dbx = SignatureList(EFI_CERT_SHA256_GUID, 48, 0);
  std::memset(dbx.data() + 24, 0, 4);
  const EFI_STATUS dbWritten =
      runtime.SetVariable(u"db", &EFI_IMAGE_SECURITY_DATABASE_GUID, kStore, db.size(), db.data());
  const EFI_STATUS defaultWritten =
      runtime.SetVariable(u"dbDefault", &EFI_GLOBAL_VARIABLE_GUID, kStore, db.size(), db.data());
  const EFI_STATUS kekWritten =
      runtime.SetVariable(u"KEK", &EFI_GLOBAL_VARIABLE_GUID, kStore, kek.size(), kek.data());
  TraceLine(u"forms probe: secure keys written db %r default %r kek %r", dbWritten, defaultWritten,
            kekWritten);
  RunHook(HOOK_DEFAULTS_LOADED, nullptr);
  TraceSecureKeys(u"defaults");
  runtime.SetVariable(u"dbx", &EFI_IMAGE_SECURITY_DATABASE_GUID, kStore, dbx.size(), dbx.data());
  RunHook(HOOK_VALUES_DISCARDED, nullptr);
  TraceSecureKeys(u"discarded");
  for (const char16_t* name : {u"db", u"dbx"})
    runtime.SetVariable(name, &EFI_IMAGE_SECURITY_DATABASE_GUID, 0, 0, nullptr);
  for (const char16_t* name : {u"dbDefault", u"KEK"})
    runtime.SetVariable(name, &EFI_GLOBAL_VARIABLE_GUID, 0, 0, nullptr);
}

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  UseEngineStrings(image);
  PublishProbeForms();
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
  RunSettingsRoundTrip(image);
  ProbeSecureBootKeys();
  platform::Trace("forms probe: done\n");
  return EFI_SUCCESS;
}
