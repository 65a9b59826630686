#include "platform/help/page_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace vesk::help {
namespace {

// Elements that start a block of their own.
const QSet<QString>& BlockElements() {
  static const QSet<QString> names{"address", "blockquote", "body", "br",    "caption", "dd", "div", "dl",   "dt",
                                   "h1",      "h2",         "h3",   "h4",    "h5",      "h6", "hr",  "html", "li",
                                   "ol",      "p",          "pre",  "table", "td",      "th", "tr",  "ul"};
  return names;
}

// Elements whose content is no text of the page.
bool IsSkipped(const QString& name) { return name == "head" || name == "script" || name == "style"; }

bool IsHeading(const QString& name) { return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'; }

// The character a reference stands for (`reference` without & and ;), or
// an empty string when it is none we know.
QString Decode(QStringView reference) {
  static const QHash<QString, QString> named{{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                             {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
  if (reference.startsWith('#')) {
    bool ok = false;
    const bool hex = reference.size() > 1 && (reference[1] == 'x' || reference[1] == 'X');
    const uint code = reference.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    const char32_t character = code;
    return QString::fromUcs4(&character, 1);
  }
  return named.value(reference.toString());
}

class BlockBuilder {
 public:
  void Add(QChar c) {
    if (c.isSpace()) {
      pendingSpace_ = !current_.isEmpty();
      return;
    }
    if (pendingSpace_) current_ += ' ';
    pendingSpace_ = false;
    current_ += c;
  }
  void Add(const QString& text) {
    for (QChar c : text) Add(c);
  }
  void Flush() {
    if (!current_.isEmpty()) blocks_.append({current_, heading_});
    current_.clear();
    pendingSpace_ = false;
  }
  void SetHeading(bool heading) { heading_ = heading; }
  QList<TextBlock> Take() {
    Flush();
    return std::move(blocks_);
  }

 private:
  QList<TextBlock> blocks_;
  QString current_;
  bool pendingSpace_ = false;
  bool heading_ = false;
};

// The end of the tag that starts at `from` ('<'), past its '>'; quoted
// attribute values may hold a '>'.
qsizetype TagEnd(const QString& html, qsizetype from) {
  QChar quote;
  for (qsizetype i = from + 1; i < html.size(); ++i) {
    const QChar c = html[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

// The element name of a tag ("<h1 id=x>" → "h1", "</p>" → "p"), lower case.
QString TagName(QStringView tag, bool* closing) {
  qsizetype i = 1;
  *closing = i < tag.size() && tag[i] == '/';
  if (*closing) ++i;
  qsizetype end = i;
  while (end < tag.size() && tag[end].isLetterOrNumber()) ++end;
  return tag.mid(i, end - i).toString().toLower();
}

// Whether the '<' at `at` starts markup; else it is text, as in a browser.
bool StartsTag(const QString& html, qsizetype at) {
  if (at + 1 >= html.size()) return false;
  const QChar next = html[at + 1];
  return next.isLetter() || next == '/' || next == '!' || next == '?';
}

}  // namespace

QList<TextBlock> PageBlocks(const QString& html) {
  BlockBuilder blocks;
  qsizetype i = 0;
  while (i < html.size()) {
    const QChar c = html[i];
    if (c == '<' && StartsTag(html, i)) {
      if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
        const qsizetype end = html.indexOf("-->", i + 4);
        i = end < 0 ? html.size() : end + 3;
        continue;
      }
      const qsizetype end = TagEnd(html, i);
      bool closing = false;
      const QString name = TagName(QStringView(html).mid(i, end - i), &closing);
      i = end;
      if (!closing && IsSkipped(name)) {
        // Its content is no markup (a script may hold a '<'): up to its end tag.
        const qsizetype close = html.indexOf("</" + name, i, Qt::CaseInsensitive);
        i = close < 0 ? html.size() : TagEnd(html, close);
        continue;
      }
      if (BlockElements().contains(name)) {
        blocks.Flush();
        if (IsHeading(name)) blocks.SetHeading(!closing);
      }
      continue;
    }
    ++i;
    if (c == '&') {
      const qsizetype semicolon = html.indexOf(';', i);
      if (semicolon > i && semicolon - i <= 10) {
        const QString decoded = Decode(QStringView(html).mid(i, semicolon - i));
        if (!decoded.isEmpty()) {
          blocks.Add(decoded);
          i = semicolon + 1;
          continue;
        }
      }
    }
    blocks.Add(c);
  }
  return blocks.Take();
}

QString PageTitle(const QString& html) {
  static const QRegularExpression title(
      QStringLiteral("<title[^>]*>(.*?)</title>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = title.match(html);
  if (!match.hasMatch()) return {};
  const QList<TextBlock> blocks = PageBlocks("<p>" + match.captured(1) + "</p>");
  return blocks.isEmpty() ? QString() : blocks[0].text;
}

}  // namespace vesk::help
