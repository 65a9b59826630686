/*
 * Lets the user edit an alarm time as two short digit fields. The constructor builds the controls
 * and then fills them through Form_Load; after that, key releases clamp the fields and the arrow
 * pairs step them. The fields themselves hold the only copy of the time being edited, so
 * ChosenTime reads them afresh, and the caller must ask for it while the dialog object still
 * exists.
 */
#include "bar/alarm/frm_alarm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "bar/alarm/alarm_time.h"
#include "common/appearance.h"
#include "platform/controls/up_down.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/settings.h"

namespace vesk {

using system::TwipsToPixelRect;

frmAlarm::frmAlarm(QWidget* parent, const std::string& alarmTime)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      cmdOk(new QPushButton("OK", this)),
      cmdCancel(new QPushButton(QCoreApplication::translate("frmAlarm", "ｷｬﾝｾﾙ"), this)) {
  setWindowTitle(QCoreApplication::translate("frmAlarm", "ｱﾗｰﾑ設定"));
  setFixedSize(TwipsToPixelRect(0, 0, 3030, 1515).size());
  setFont(FormFont(9.75));

  lblAlarm[0] = new QLabel(QCoreApplication::translate("frmAlarm", "設定時刻："), this);
  lblAlarm[0]->setGeometry(TwipsToPixelRect(120, 360, 975, 255));
  lblAlarm[1] = new QLabel(QCoreApplication::translate("frmAlarm", "："), this);
  lblAlarm[1]->setGeometry(TwipsToPixelRect(1800, 280, 135, 255));
  lblAlarm[1]->setFont(FormFont(12));

  // Digits only, however they arrive (typed, pasted or dropped).
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), this);
  const double fieldLefts[2] = {1080, 1920};
  const char* names[2] = {"Hour", "Minute"};
  for (int i = 0; i < 2; ++i) {
    auto* field = txtAlarm[i] = new QLineEdit(this);
    field->setGeometry(TwipsToPixelRect(fieldLefts[i], 240, 375, 375));
    field->setMaxLength(2);
    field->setValidator(digits);
    field->setAccessibleName(names[i]);
    // Key releases go to the line edit, not to the dialog; the filter lets the dialog see them
    // without a QLineEdit subclass.
    field->installEventFilter(this);
    auto* arrows = updAlarm[i] = new controls::UpDown(this);
    arrows->setGeometry(TwipsToPixelRect(fieldLefts[i] + 360, 240, 240, 375));
    // i is captured by value, because the loop variable is gone by the time an arrow is clicked.
    connect(arrows, &controls::UpDown::UpClick, this, [this, i] { updAlarm_Click(i, true); });
    connect(arrows, &controls::UpDown::DownClick, this, [this, i] { updAlarm_Click(i, false); });
  }

  cmdOk->setGeometry(TwipsToPixelRect(120, 960, 1335, 375));
  cmdCancel->setGeometry(TwipsToPixelRect(1560, 960, 1335, 375));
  // Push buttons in a QDialog are auto-default, so Enter in a field would otherwise click one of
  // them.
  for (QPushButton* button : {cmdOk, cmdCancel}) button->setAutoDefault(false);
  connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it writes to the fields created in the loop above.
  Form_Load(alarmTime);
}

void frmAlarm::Form_Load(const std::string& alarmTime) {
  const AlarmFields fields = AlarmFieldsFromTime(alarmTime);
  txtAlarm[0]->setText(QString::fromStdString(fields.hour));
  txtAlarm[1]->setText(QString::fromStdString(fields.minute));
}

void frmAlarm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  system::CenterForm(this);
}

bool frmAlarm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    for (int i = 0; i < 2; ++i)
      if (watched == txtAlarm[i]) txtAlarm_KeyUp(i);
  }
  // The event is passed on rather than consumed, so the field still handles its own key release.
  return QDialog::eventFilter(watched, event);
}

// Both fields are checked whichever one had the key, because the clamping takes hour and minute
// together.
void frmAlarm::txtAlarm_KeyUp(int /*index*/) {
  AlarmFields fields{txtAlarm[0]->text().toStdString(), txtAlarm[1]->text().toStdString()};
  ClampAlarmFields(fields);
  for (int i = 0; i < 2; ++i) {
    const QString text = QString::fromStdString(i == 0 ? fields.hour : fields.minute);
    // setText moves the cursor to the end, so a field whose text is already right is left alone
    // and the user can go on editing in the middle.
    if (txtAlarm[i]->text() != text) txtAlarm[i]->setText(text);
  }
}

void frmAlarm::updAlarm_Click(int index, bool up) {
  const std::string field = txtAlarm[index]->text().toStdString();
  // The limit depends on the field: hour "23" steps up to "00", while minute "23" steps up to
  // "24".
  txtAlarm[index]->setText(QString::fromStdString(StepAlarmField(field, up, index == 0 ? 23 : 59)));
}

std::string frmAlarm::ChosenTime() const {
  // Fields left empty or with one digit are completed here, so "7" and "" give "07:00".
  return AlarmTimeFromFields({txtAlarm[0]->text().toStdString(), txtAlarm[1]->text().toStdString()});
}

}  // namespace vesk
