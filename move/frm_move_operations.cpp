// Move, copy, exchange and clear, on the selected entries in icon mode and
// on the two pages shown in page mode. Every operation is stored at once,
// whole or not at all.
#include <QCoreApplication>

#include "common/registry_failure.h"
#include "move/frm_move.h"
#include "platform/system/message_box.h"
#include "settings/launcher_entries.h"

namespace vesk {

void frmMove::Operate(EntryWrites (*operation)(const Operands&, EntryTable&)) {
  EntryTable next = entries_.table();
  const EntryWrites writes = operation(OperandsFor(Mode(), MoveState), next);
  if (entries_.StoreAll(next, writes) != registry::kSuccess) {
    ShowRegistryFailure();
    return;
  }
  DrawPageView(picFrom, MoveState.FromPage);
  DrawPageView(picTo, MoveState.ToPage);
  DrawHighlight(FromSide());
  DrawHighlight(ToSide());
  MoveState.EntriesChanged = 1;
}

void frmMove::cmdMove_Click() { Operate(MoveEntries); }

void frmMove::cmdCopy_Click() { Operate(CopyEntries); }

void frmMove::cmdExchange_Click() { Operate(ExchangeEntries); }

void frmMove::cmdClear_Click() {
  if (Mode() == OperationMode::Page &&
      !system::AskOkCancel(this, QCoreApplication::translate("frmMove", "右側のページの登録内容は全てｸﾘｱされます。\r\nよろしいですか？"),
                             "VeskMove", system::MessageIcon::None))
    return;
  Operate(ClearEntries);
}

void frmMove::cmdClose_Click() { close(); }

}  // namespace vesk
