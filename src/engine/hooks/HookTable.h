// The stored form of the hook table: one array of tagged words, as a build tool would lay it out.
// An id word starts a row, the next word is the row's entry function, the words after it up to
// the next id word or the end word are the row's functions, in the order they run. The table
// ends with the row HOOK_TABLE_END {one empty function} and an end word.
//
// A row whose only function is empty disables the caller's default; a missing row runs it.
#pragma once

#include <array>
#include <span>
#include <type_traits>

#include "engine/hooks/HookIds.h"
#include "engine/input/KeyRecord.h"
#include "platform/uefi/Base.h"

// The calling forms of listed functions.
using HookFunction = void (*)();
using HookFunctionWithArgs = void (*)(void* pointer, uint64_t value);
using HookFunctionWithResult = uint64_t (*)(void* pointer);
using HookBootPasswordFunction = uint64_t (*)();
using HookMapKeyFunction = uint64_t (*)(KEY_CODE_RECORD* key);
using ControlColourOutputs = std::array<uint8_t*, 15>;
using HookControlColoursFunction = EFI_STATUS (*)(const ControlColourOutputs& colours);
using HookMapPointerFunction = uint64_t (*)(POINTER_ACTION_RECORD* event);

struct HOOK_TABLE_WORD {
  enum class Kind : uint8_t { End, Id, Entry, Function };
  enum class Form : uint8_t {
    None,
    Plain,
    WithArgs,
    WithResult,
    BootPassword,
    MapKey,
    Colours,
    MapPointer
  };

  Kind kind = Kind::End;
  Form form = Form::None;
  uint32_t id = 0;
  union {
    HookFunction plain;
    HookFunctionWithArgs withArgs;
    HookFunctionWithResult withResult;
    HookBootPasswordFunction bootPassword;
    HookMapKeyFunction mapKey;
    HookControlColoursFunction colours;
    HookMapPointerFunction mapPointer;
  };

  constexpr HOOK_TABLE_WORD() : plain(nullptr) {}
  static constexpr HOOK_TABLE_WORD Row(HOOK_ID id) {
    HOOK_TABLE_WORD w;
    w.kind = Kind::Id;
    w.id = id;
    return w;
  }
  static constexpr HOOK_TABLE_WORD End() { return HOOK_TABLE_WORD(); }

  // A listed function (or, with Kind::Entry, the row's entry function) of any calling form.
  template <typename F>
  static constexpr HOOK_TABLE_WORD Fn(F f, Kind k = Kind::Function) {
    HOOK_TABLE_WORD w;
    w.kind = k;
    if constexpr (std::is_same_v<F, HookFunction>) {
      w.form = Form::Plain, w.plain = f;
    } else if constexpr (std::is_same_v<F, HookFunctionWithArgs>) {
      w.form = Form::WithArgs, w.withArgs = f;
    } else if constexpr (std::is_same_v<F, HookFunctionWithResult>) {
      w.form = Form::WithResult, w.withResult = f;
    } else if constexpr (std::is_same_v<F, HookBootPasswordFunction>) {
      w.form = Form::BootPassword, w.bootPassword = f;
    } else if constexpr (std::is_same_v<F, HookMapKeyFunction>) {
      w.form = Form::MapKey, w.mapKey = f;
    } else if constexpr (std::is_same_v<F, HookControlColoursFunction>) {
      w.form = Form::Colours, w.colours = f;
    } else {
      static_assert(std::is_same_v<F, HookMapPointerFunction>, "not a hook calling form");
      w.form = Form::MapPointer, w.mapPointer = f;
    }
    return w;
  }

  template <typename F>
  static constexpr HOOK_TABLE_WORD Entry(F f) {
    return Fn(f, Kind::Entry);
  }
};

// True when the table has the stored form the dispatcher walks: rows in id order, each opened by
// an id and an entry function, every listed function of the entry's calling form (a function of
// another form would never run, and it would still keep the default from running), closed by
// the end row and the end word. Build-time tables check this with a static_assert.
constexpr bool IsWellFormedHookTable(std::span<const HOOK_TABLE_WORD> table) {
  using Kind = HOOK_TABLE_WORD::Kind;
  uint32_t previousId = 0;
  HOOK_TABLE_WORD::Form rowForm = HOOK_TABLE_WORD::Form::None;
  for (size_t i = 0; i < table.size(); ++i) {
    const HOOK_TABLE_WORD& word = table[i];
    switch (word.kind) {
      case Kind::Id:
        if (word.id <= previousId && word.id != HOOK_TABLE_END) return false;
        if (i + 1 >= table.size() || table[i + 1].kind != Kind::Entry) return false;
        previousId = word.id;
        rowForm = table[i + 1].form;
        break;
      case Kind::Entry:
        if (i == 0 || table[i - 1].kind != Kind::Id) return false;
        break;
      case Kind::Function:
        if (word.form != rowForm) return false;
        break;
      case Kind::End:
        return i + 1 == table.size() && i >= 2 && table[i - 2].kind == Kind::Id &&
               table[i - 2].id == HOOK_TABLE_END;
    }
  }
  return false;
}

// The driver installs its build-time table before the engine starts.
void InstallHookTable(std::span<const HOOK_TABLE_WORD> table);
