// The text of a manual page as its reader sees it, for searching: markup
// and the page's head left out, character references decoded, whitespace
// collapsed. The text comes in blocks (paragraphs, headings, list items,
// table cells...), so that no word runs on from one block into the next.
// The pages are our own HTML; this is no general HTML parser.
#pragma once

#include <QList>
#include <QString>

namespace vesk::help {

struct TextBlock {
  QString text;          // not empty; single spaces, none at either end
  bool heading = false;  // the text of an h1 to h6
};

QList<TextBlock> PageBlocks(const QString& html);

// What the page's <title> says, whitespace collapsed; empty without one.
QString PageTitle(const QString& html);

}  // namespace vesk::help
