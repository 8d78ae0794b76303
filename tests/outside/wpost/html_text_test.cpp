/*
 * Checks the conversion of HTML mail bodies to plain text by comparing whole results, line breaks
 * included. Each table entry is a separate test run, covering layout, entities, links, images,
 * skipped elements and malformed markup.
 */
#include "outside/wpost/format/html_text.h"

#include <gtest/gtest.h>

namespace wpost {
namespace {

struct HtmlCase {
  const char* html;
  const char* text;
};

class HtmlToTextTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlToTextTest, GivesReadableText) {
  EXPECT_EQ(HtmlToText(GetParam().html), GetParam().text);
}

// Paragraphs are parted by a blank line, but div blocks only by a line break. A link's address
// follows its text in angle brackets unless it equals the text or is only a fragment such as #top.
// Non-empty results end in one line feed; empty input gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlToTextTest,
    ::testing::Values(
        HtmlCase{"<p>one   two\nthree</p>", "one two three\n"},
        HtmlCase{"<p>a</p><p>b</p>", "a\n\nb\n"}, HtmlCase{"a<br>b<br/>c", "a\nb\nc\n"},
        HtmlCase{"<div>x</div><div>y</div>", "x\ny\n"},
        HtmlCase{"<ol><li>first<li>second</ol>", "* first\n* second\n"},
        HtmlCase{"&lt;tag&gt; &amp; &eacute; &#8364; &#x41;", "<tag> & é € A\n"},
        HtmlCase{"<a href=\"http://x.org/\">site</a>", "site <http://x.org/>\n"},
        HtmlCase{"<a href=\"http://x.org/\">http://x.org/</a>", "http://x.org/\n"},
        HtmlCase{"<a href=\"#top\">top</a>", "top\n"},
        HtmlCase{"<img src=a.png alt=\"logo\"> text", "[logo] text\n"},
        HtmlCase{"<pre>  keep\n    this</pre>", "  keep\n    this\n"},
        HtmlCase{"<head><title>T</title><style>x{}</style></head><script>bad()</script>ok", "ok\n"},
        HtmlCase{"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc\n"},
        // Broken HTML is read as browsers would.
        HtmlCase{"<p>unclosed <b>bold <i>both</p>after", "unclosed bold both\n\nafter\n"},
        HtmlCase{"", ""}));

}  // namespace
}  // namespace wpost
