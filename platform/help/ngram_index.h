// An index of the character pairs of the manual's pages, to find words
// inside Japanese text, which has no spaces between its words. It is made
// at build time from the same pages as the help file (make_ngram_index.cpp)
// and stored in the help file beside them; the help window reads it back.
//
// A page's text is its blocks (page_text.h) in their search form
// (search_input.h), one line each, taken as code points. For every pair of
// neighbouring code points the index lists where in which page it starts.
// A word of n code points occurs at p when its n - 1 pairs start at p,
// p + 1, ...; a word of one code point occurs where a pair starts or ends
// with it.
//
// The file, JSON:
//   {"format": "vesk-ngrams", "version": 1,
//    "pages": [{"path": "alarm.html", "title": "...", "length": 1234,
//               "headings": [start, end, ...]}, ...],
//    "grams": {"時報": [page, position, page, position, ...], ...}}
// Paths are relative to the index file; positions and the heading ranges
// [start, end) count code points; each pair's places are in order of page,
// then position.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <compare>
#include <optional>
#include <utility>
#include <vector>

namespace vesk::help {

// The name of the index in the help file, beside the pages.
inline constexpr char kNgramIndexFile[] = "ngrams.json";

struct PageToIndex {
  QString path;  // as the index will name it
  QString html;
};

QByteArray BuildNgramIndex(const QList<PageToIndex>& pages);

struct IndexedPage {
  QString path;
  QString title;
  int length = 0;                       // code points of its text
  QList<std::pair<int, int>> headings;  // [start, end) of each heading
};

class NgramIndex {
 public:
  // Far above the index of any manual of ours.
  static constexpr qsizetype kMaxBytes = 8 << 20;

  // The index in `data`; none when the data is larger than kMaxBytes or is
  // not an index of this format with every number in range.
  static std::optional<NgramIndex> Read(const QByteArray& data);

  // The pages (indexes into pages()) that hold every word, in the words'
  // search form, best first: a word in a heading, then more occurrences,
  // then the order of the manual. No words, no pages.
  QList<int> Find(const QStringList& words) const;

  const QList<IndexedPage>& pages() const { return pages_; }

 private:
  struct Place {
    int page;
    int position;
    auto operator<=>(const Place&) const = default;
  };
  struct PageMatch {
    QSet<int> positions;
    bool inHeading = false;
  };

  // Where the word (code points, search form) occurs, by page.
  QHash<int, PageMatch> Occurrences(const QList<uint>& word) const;
  bool InHeading(int page, int start, int end) const;

  QList<IndexedPage> pages_;
  QHash<QString, std::vector<Place>> grams_;
};

}  // namespace vesk::help
