/*
 * Turns manual pages into a JSON index of neighbouring code points, reads such an index back with
 * its numbers checked, and ranks the pages that hold all searched words. Text passes through
 * SearchForm both when the index is built and when Find takes its words, so a change to that form
 * calls for a rebuilt index. Find hands each word to Occurrences, whose lookups rely on the order
 * and ranges that Read enforces.
 */
#include "platform/help/ngram_index.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <algorithm>

#include "platform/help/page_text.h"
#include "platform/help/search_input.h"

namespace vesk::help {
namespace {

constexpr char kFormat[] = "vesk-ngrams";
// Read refuses any other number, so a change of the file's layout needs a new one here.
constexpr int kVersion = 1;
// Bounds for the numbers read, far above any page of the manual.
constexpr qint64 kMaxPageLength = 1 << 24;
constexpr qsizetype kMaxPages = 1 << 16;

// Works on code points, not UTF-16 units: a character outside the basic plane counts as one,
// though it takes two QChars in the key.
QString Pair(uint first, uint second) {
  const char32_t both[] = {first, second};
  return QString::fromUcs4(both, 2);
}

// A non-negative integer no larger than `max`, else -1.
qint64 Count(const QJsonValue& value, qint64 max) {
  // A missing value, a string or a fraction such as 1.5 yields the default -1 and is refused. With
  // a negative `max` no number passes.
  const qint64 number = value.toInteger(-1);
  return number >= 0 && number <= max ? number : -1;
}

std::optional<IndexedPage> ReadPage(const QJsonValue& value) {
  const QJsonObject object = value.toObject();
  IndexedPage page;
  page.path = object.value("path").toString();
  page.title = object.value("title").toString();
  const qint64 length = Count(object.value("length"), kMaxPageLength);
  const QJsonArray headings = object.value("headings").toArray();
  if (page.path.isEmpty() || length < 0 || headings.size() % 2 != 0) return std::nullopt;
  page.length = static_cast<int>(length);
  for (qsizetype i = 0; i < headings.size(); i += 2) {
    const qint64 start = Count(headings[i], length);
    const qint64 end = Count(headings[i + 1], length);
    // A refused end is -1 and so below any valid start; this one comparison catches it too.
    if (start < 0 || end < start) return std::nullopt;
    page.headings.append({static_cast<int>(start), static_cast<int>(end)});
  }
  return page;
}

}  // namespace

QByteArray BuildNgramIndex(const QList<PageToIndex>& pages) {
  QJsonArray pageList;
  QMap<QString, QJsonArray> grams;  // sorted, so the same pages give the same file
  for (qsizetype page = 0; page < pages.size(); ++page) {
    QList<uint> text;
    QJsonArray headings;
    for (const TextBlock& block : PageBlocks(pages[page].html)) {
      // The line break keeps words from matching across blocks. Blocks "ab" and "cd" become five
      // code points, and "cd" starts at 3, past the break.
      if (!text.isEmpty()) text.append('\n');
      const qsizetype start = text.size();
      text.append(SearchForm(block.text).toUcs4());
      if (block.heading) headings << start << text.size();
    }
    for (qsizetype position = 0; position + 1 < text.size(); ++position) {
      // Pages and positions both rise through these loops, so each list is already in the order
      // Read demands: "aaa" on page 0 gives "aa" the numbers 0, 0, 0, 1.
      QJsonArray& places = grams[Pair(text[position], text[position + 1])];
      places << page << position;
    }
    const QString title = PageTitle(pages[page].html);
    pageList.append(QJsonObject{{"path", pages[page].path},
                                {"title", title.isEmpty() ? pages[page].path : title},
                                {"length", text.size()},
                                {"headings", headings}});
  }
  QJsonObject gramObject;
  for (auto it = grams.cbegin(); it != grams.cend(); ++it) gramObject.insert(it.key(), it.value());
  const QJsonObject root{{"format", kFormat}, {"version", kVersion}, {"pages", pageList}, {"grams", gramObject}};
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<NgramIndex> NgramIndex::Read(const QByteArray& data) {
  if (data.size() > kMaxBytes) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject root = document.object();
  if (root.value("format").toString() != QLatin1String(kFormat) || root.value("version").toInteger() != kVersion)
    return std::nullopt;

  NgramIndex index;
  const QJsonArray pages = root.value("pages").toArray();
  if (pages.size() > kMaxPages) return std::nullopt;
  for (const QJsonValue& value : pages) {
    std::optional<IndexedPage> page = ReadPage(value);
    if (!page) return std::nullopt;
    index.pages_.append(std::move(*page));
  }

  // The pages must be read before the pairs, whose page numbers and positions are checked against
  // them.
  const QJsonObject grams = root.value("grams").toObject();
  for (auto it = grams.constBegin(); it != grams.constEnd(); ++it) {
    // Occurrences takes both code points of a key without checking, so a key of another length
    // must not get in.
    if (it.key().toUcs4().size() != 2 || !it.value().isArray()) return std::nullopt;
    const QJsonArray numbers = it.value().toArray();
    if (numbers.size() % 2 != 0) return std::nullopt;
    std::vector<Place> places;
    places.reserve(numbers.size() / 2);
    for (qsizetype i = 0; i < numbers.size(); i += 2) {
      const qint64 page = Count(numbers[i], index.pages_.size() - 1);
      if (page < 0) return std::nullopt;
      // The pair and the code point after it lie inside the page.
      const qint64 position = Count(numbers[i + 1], index.pages_[page].length - 2);
      const Place place{static_cast<int>(page), static_cast<int>(position)};
      // Places must rise strictly, by page and then position: (0, 7) before (1, 0) passes, (0, 7)
      // twice does not. The binary search in Occurrences needs this order.
      if (position < 0 || (!places.empty() && !(places.back() < place))) return std::nullopt;
      places.push_back(place);
    }
    index.grams_.insert(it.key(), std::move(places));
  }
  return index;
}

// The whole occurrence must lie in one heading: in [0, 4) a word of two code points counts at 2
// but not at 3.
bool NgramIndex::InHeading(int page, int start, int end) const {
  return std::any_of(
      pages_[page].headings.cbegin(), pages_[page].headings.cend(),
      [&](const std::pair<int, int>& heading) { return heading.first <= start && end <= heading.second; });
}

// The word must not be empty, since the first pair is used unconditionally below; Find skips empty
// ones.
QHash<int, NgramIndex::PageMatch> NgramIndex::Occurrences(const QList<uint>& word) const {
  QHash<int, PageMatch> found;
  auto note = [&](int page, int position) {
    PageMatch& match = found[page];
    // A set, because a single code point is met through two pairs: the b of "abc" ends the pair at
    // 0 and starts the one at 1, and both note position 1.
    match.positions.insert(position);
    match.inHeading = match.inHeading || InHeading(page, position, position + static_cast<int>(word.size()));
  };
  // No key stands for a lone code point, so this case goes through the whole table and looks at
  // either half of each pair.
  if (word.size() == 1) {
    for (auto it = grams_.cbegin(); it != grams_.cend(); ++it) {
      const QList<uint> pair = it.key().toUcs4();
      for (const Place& place : it.value()) {
        if (pair[0] == word[0]) note(place.page, place.position);
        if (pair[1] == word[0]) note(place.page, place.position + 1);
      }
    }
    return found;
  }
  auto placesOf = [&](qsizetype i) -> const std::vector<Place>* {
    const auto it = grams_.constFind(Pair(word[i], word[i + 1]));
    return it == grams_.cend() ? nullptr : &*it;
  };
  std::vector<const std::vector<Place>*> pairs;
  for (qsizetype i = 0; i + 1 < word.size(); ++i) {
    pairs.push_back(placesOf(i));
    // A pair found nowhere in the manual rules the word out on every page.
    if (!pairs.back()) return found;
  }
  // Each place of the first pair is a candidate, kept if the later pairs follow at their offsets:
  // "abc" at position 5 needs "ab" at 5 and "bc" at 6 of the same page.
  for (const Place& first : *pairs[0]) {
    bool whole = true;
    for (std::size_t i = 1; whole && i < pairs.size(); ++i)
      whole = std::binary_search(pairs[i]->begin(), pairs[i]->end(),
                                 Place{first.page, first.position + static_cast<int>(i)});
    if (whole) note(first.page, first.position);
  }
  return found;
}

QList<int> NgramIndex::Find(const QStringList& words) const {
  struct Ranked {
    int page;
    bool inHeading = false;
    qsizetype count = 0;
  };
  QList<Ranked> ranked;
  bool first = true;
  for (const QString& word : words) {
    const QList<uint> codePoints = SearchForm(word).toUcs4();
    if (codePoints.isEmpty()) continue;
    const QHash<int, PageMatch> found = Occurrences(codePoints);
    // The first usable word supplies the candidate pages; later words can only remove some.
    if (first) {
      for (auto it = found.cbegin(); it != found.cend(); ++it) ranked.append(Ranked{it.key()});
      first = false;
    }
    // Only pages that hold every word stay.
    ranked.removeIf([&](const Ranked& page) { return !found.contains(page.page); });
    for (Ranked& page : ranked) {
      const PageMatch& match = *found.constFind(page.page);
      // One word in a heading is enough to lift the page, while the counts of all words add up: 3
      // and 2 occurrences make 5.
      page.inHeading = page.inHeading || match.inHeading;
      page.count += match.positions.size();
    }
  }
  // The page number settles ties, as the candidates come out of a QHash in no dependable order.
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.inHeading != b.inHeading) return a.inHeading;
    if (a.count != b.count) return a.count > b.count;
    return a.page < b.page;
  });
  QList<int> pages;
  for (const Ranked& page : ranked) pages.append(page.page);
  return pages;
}

}  // namespace vesk::help
