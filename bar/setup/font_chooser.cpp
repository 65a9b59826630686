/*
 * Lets the user pick a font family, style and size, with a sample that follows the choice. The
 * constructor fills the lists, selects the starting values and only then connects their change
 * signals to ShowChoice. ShowChoice asks Current for the choice, and from it enables OK and
 * redraws the sample. Choose calls the same Current after acceptance, so what was previewed is
 * what is returned. The starting row and name are kept so that an untouched family comes back
 * under its original name.
 */
#include "bar/setup/font_chooser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "bar/setup/setup_logic.h"
#include "settings/settings.h"

namespace vesk {
namespace {

const char* const kStyles[] = {"Regular", "Bold", "Italic", "Bold Italic"};
const char* const kSizes[] = {"8", "9", "10", "10.5", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// Bit 0 of the row is bold and bit 1 italic, matching the order of kStyles: both give 1 + 2 = 3,
// the row "Bold Italic". Current decodes the row with the same bits, so the three must change
// together.
int StyleRow(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

// The installed family the chooser starts at: the named one, else the first
// installed font the toolkit substitutes for it (the forms' Japanese
// fonts), else the first listed.
int StartRow(const QListWidget* families, const QString& family) {
  // The requested name is tried against the entire list before any substitute, so it wins even
  // when a substitute stands higher.
  QStringList candidates = {family};
  candidates += QFont::substitutes(family);
  for (const QString& candidate : candidates)
    for (int row = 0; row < families->count(); ++row)
      if (families->item(row)->text().compare(candidate, Qt::CaseInsensitive) == 0) return row;
  return 0;
}

}  // namespace

QStringList FamiliesJapaneseFirst(const QStringList& all, const QStringList& japanese) {
  QStringList ordered;
  // Taking only names found in `all` keeps out the private families the constructor dropped.
  for (const QString& family : japanese)
    if (all.contains(family)) ordered << family;
  for (const QString& family : all)
    if (!ordered.contains(family)) ordered << family;
  return ordered;
}

FontChooser::FontChooser(QWidget* parent, const ChosenFont& initial)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lstFamily(new QListWidget(this)),
      lstStyle(new QListWidget(this)),
      cboSize(new QComboBox(this)),
      lblSample(new QLabel(QString::fromUtf8("Aa あア亜 012"), this)) {
  setWindowTitle(QCoreApplication::translate("FontChooser", "ﾌｫﾝﾄ"));

  QStringList all;
  for (const QString& family : QFontDatabase::families())
    if (!QFontDatabase::isPrivateFamily(family)) all << family;
  lstFamily->addItems(FamiliesJapaneseFirst(all, QFontDatabase::families(QFontDatabase::Japanese)));
  for (const char* style : kStyles) lstStyle->addItem(style);
  cboSize->setEditable(true);
  cboSize->setInsertPolicy(QComboBox::NoInsert);
  for (const char* size : kSizes) cboSize->addItem(size);
  // One to three digits without a leading zero and at most one decimal: "10.5" passes, "0.5" and
  // "10.25" do not. "999" passes here too and is turned down by the range check in Current.
  cboSize->setValidator(new QRegularExpressionValidator(QRegularExpression(R"([1-9]\d{0,2}(\.\d)?)"), cboSize));
  lblSample->setAlignment(Qt::AlignCenter);
  lblSample->setMinimumHeight(60);
  lblSample->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  auto* buttons = new QDialogButtonBox(this);
  cmdOk = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  cmdCancel = buttons->addButton(QCoreApplication::translate("FontChooser", "ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  cmdOk->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QCoreApplication::translate("FontChooser", "ﾌｫﾝﾄ名："), this), 0, 0);
  grid->addWidget(new QLabel(QCoreApplication::translate("FontChooser", "ｽﾀｲﾙ："), this), 0, 1);
  grid->addWidget(new QLabel(QCoreApplication::translate("FontChooser", "ｻｲｽﾞ："), this), 0, 2);
  grid->addWidget(lstFamily, 1, 0, 2, 1);
  grid->addWidget(lstStyle, 1, 1, 2, 1);
  grid->addWidget(cboSize, 1, 2);
  grid->addWidget(lblSample, 3, 0, 1, 3);
  grid->addWidget(buttons, 4, 0, 1, 3);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 1);
  resize(460, 340);

  initialFamily_ = initial.family;
  startRow_ = StartRow(lstFamily, initial.family);
  lstFamily->setCurrentRow(startRow_);
  lstStyle->setCurrentRow(StyleRow(initial.bold, initial.italic));
  cboSize->setCurrentText(QString::number(initial.points));
  connect(lstFamily, &QListWidget::currentRowChanged, this, &FontChooser::ShowChoice);
  connect(lstStyle, &QListWidget::currentRowChanged, this, &FontChooser::ShowChoice);
  connect(cboSize, &QComboBox::currentTextChanged, this, &FontChooser::ShowChoice);
  ShowChoice();
  lstFamily->setFocus();
}

std::optional<ChosenFont> FontChooser::Current() const {
  const auto points = FontSizeNumber(cboSize->currentText().toStdString());
  if (!cboSize->lineEdit()->hasAcceptableInput() || !points || *points < kSmallestFontSize ||
      *points > kLargestFontSize || !lstFamily->currentItem())
    return std::nullopt;
  // No selected row gives -1, whose bits are all set and would read as bold italic; 0 makes it
  // Regular.
  const int style = std::max(0, lstStyle->currentRow());
  // Compares rows, not names: when StartRow fell back to row 0 for a font that is not installed,
  // leaving that row selected still returns the starting name. An empty starting name has nothing
  // to keep, so the row's text is used.
  const bool sameFamily = lstFamily->currentRow() == startRow_ && !initialFamily_.isEmpty();
  return ChosenFont{sameFamily ? initialFamily_ : lstFamily->currentItem()->text(), *points, (style & 1) != 0,
                    (style & 2) != 0};
}

void FontChooser::ShowChoice() {
  const auto chosen = Current();
  cmdOk->setEnabled(chosen.has_value());
  // The sample keeps the last valid font while the size is half typed.
  if (!chosen) return;
  QFont font(chosen->family);
  font.setPointSizeF(chosen->points);
  font.setBold(chosen->bold);
  font.setItalic(chosen->italic);
  lblSample->setFont(font);
}

std::optional<ChosenFont> FontChooser::Choose(QWidget* parent, const ChosenFont& initial) {
  FontChooser chooser(parent, initial);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.Current();
}

}  // namespace vesk
