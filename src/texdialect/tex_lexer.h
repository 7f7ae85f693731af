// The lexer of the program's TeX dialect: turns `yy_input` into the parser's tokens, one per `yylex` call, and
// leaves each token's value in `yylval`.
//
// It reads from the first "$" on: math segments between "$" (or "$$") pairs, control words (the dialect's keywords,
// the model's function names and symbol names, names defined with `\font`, unknown names), characters and runs of
// characters, double-byte characters, escaped characters, explicit spaces and primes. A few tokens depend on the
// token before them: delimiters after `\left`, scripts at the start of a group, spaces after big operators, single
// characters after accents and scripts.
//
// The keyword and symbol lookups also serve the writer, which must not write a letter run that reads back as a
// control word. All state is process-wide; one text is read at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/myrbtree.h"
#include "foundation/mystring.h"
#include "foundation/tex_package_words.h"
#include "texdialect/tex_grammar.h"  // token numbers, generated from the grammar
#include "texdialect/tex_value.h"

class ceqn_editor;

// Token numbers the grammar file does not declare: end of a text without "$" and the parser's error token.
inline constexpr int TK_EOF = 0;
inline constexpr int TK_ERROR = 256;

// The text to read, in the program's byte encoding (code page 1252, double-byte text in the configured code page);
// callers convert UTF-8 first. `tex_import` leaves it as the caller filled it.
extern mystring yy_input;

// Lexer state; the reader initialisation resets all of it except `yy_style_request`.
extern uint32_t yy_position;      // the next unread byte
extern bool yy_started;           // the first "$" has been found
extern int32_t yy_last_token;     // the token returned (or remembered) last
extern int32_t yy_math_mode;      // TK_MATHOPEN inside a math segment, TK_MATHCLOSE outside
extern uint16_t yy_style_request; // bit 0 `\mathstyle`, bit 1 the other style keywords, bit 2 (kYyTextGroup) the
                                  // brace just read opens the argument of `\text`; the actions clear it
// Set in `yy_style_request` by the brace that opens the argument of `\text`: that group is plain text, read word by
// word (text_words.h). Inside it a run of characters keeps its blanks, one blank byte for each word space.
inline constexpr uint16_t kYyTextGroup = 4;

// The line the writer puts right after the opening "$$" of a text in which comments carry what plain TeX cannot say
// (a sign's name, a code point, a sizing, a space's kind, an alignment, a face or a size). TeX skips it as it skips
// every comment. Only in a text signed so are such comments read; in any other text every comment is a comment, as
// TeX reads it.
inline constexpr std::string_view kTexSignature = "%Quintalex-TeX";
// Whose a text is: the one answer the paste, the file readers and the lexer take.
struct tex_ownership {
    // Signed by the writer: its first "$" or "$$" is followed by the signature and a line end. Only in such a
    // text are the marks in comments read.
    bool signedText = false;
    // Display math between "$$" and "$$" (blanks around it allowed) that is signed or uses, outside its comments,
    // a word or form of the dialect's own, one that LaTeX does not have or reads otherwise (a keyword the table
    // marks as the dialect's own, the dialect's spaces "\0" and "\1", a definition it writes in front, integral
    // signs joined into one, an arrowed contour sign, an accent by its glyph's code, a style word before a
    // symbol's name, a character in the text plain TeX prints it from): the dialect's reader reads it before any
    // LaTeX reading.
    bool dialect = false;
};
tex_ownership tex_text_ownership(std::string_view text);

// A `\font` definition: the name (without backslash) and its text.
struct yyfontdef_t {
    mystring name;
    mystring text;
};
int16_t yy_compare_string(const yyfontdef_t* a, const yyfontdef_t* b);  // by name
int16_t yyfontdef_compare(const yyfontdef_t* a, const yyfontdef_t* b);  // by text
void yyfontdef_free(yyfontdef_t* def);
// The reader's definitions, keyed by name; they last for one parse.
extern myrbtree<yyfontdef_t> yy_fontdefs;

// One keyword: its name with the backslash, its token, and whether the word is the dialect's own (LaTeX has no
// such word or reads it otherwise), which makes a text that uses it the dialect's.
struct yy_keyword {
    const char* name;
    int32_t token;
    bool own = false;
};
// The 197 keywords in byte order of their names.
extern const yy_keyword yy_keywords[];
int32_t yy_keyword_count();  // 197
int32_t yy_symbol_count();   // 716, the model's symbol rows

// The lookup indices, built once per process: by the first editing engine (the start-up hook) or on first use.
void yy_build_keyword_index();
void yy_build_symbol_index();
void yy_startup_hook(ceqn_editor& engine);
// How often the indices were built in this process (0 or 1).
int yy_index_builds();

// Lookups of a word holding the backslash and the name; -1 when unknown. A prefix of a name never matches.
int32_t yy_lookup_keyword(const mystring& word);
int32_t yy_lookup_symbol(const mystring& word);
// The row of the glyph TeX sets for a word that stands bare in a text (no mark names its row): the row of that
// name, except where TeX sets the name as another row's glyph (TeX's "\\phi" is the stroked phi, the table's
// "\\varphi"). -1 when unknown.
int32_t yy_lookup_tex_symbol(const mystring& word);
// TeX's name for the glyph of the symbol row of a table name, where it is another name ("\\varphi" for the
// table's "\\phi"); "" where TeX sets the row's glyph by the row's own name. The writer writes such a row by TeX's
// name, marked with its own.
std::string_view tex_glyph_name(std::string_view name);
// Whether the text read now is the dialect's own: signed, or holding a form only the dialect writes (as earlier
// builds wrote it unsigned). It reads as the writer meant it; another text (a LaTeX file's display maths) as TeX
// sets it. False between reads.
bool yy_text_own();
// The index of a function name (without backslash) of the model's table; -1 when unknown.
int32_t yy_lookup_function(std::string_view name);
// The place after the brace that closes the group opening at `from` (a backslash takes the byte after it out of
// the count); npos when the group does not close or no group opens there.
size_t tex_group_end(std::string_view text, size_t from);
// The text of a `\font` name (without backslash); false for an empty or undefined name.
bool yy_lookup_fontdef(const mystring& name, mystring& text);

// Scanning helpers over a text from byte position p.
int32_t yy_read_control_word(const mystring& text, uint32_t p, mystring& word);
// What plain TeX cannot say, in a text the writer signs: a comment of one form, "%@", a mark word, a blank and
// the mark's argument (none for some), then the line end. TeX passes every such comment over; the lexer makes each
// a token of its own (the grammar places them all), except a words mark, whose words it reads on.
//   sign      a sign's TeX name ("%@sign \\leq"): the sign, in place of the form TeX sets after the mark
//   code      a code point in hex ("%@code 2200"): that character, in place of the form after it
//   alphabet  an alphabet's LaTeX word and a letter ("%@alphabet \\mathbb R"): that letter, likewise
//   db        a double-byte character's code in hex ("%@db 82A0"): that character, likewise
//   sizing    a digit, right after a fence's left word: the fence's sizing; right after a size word ("\\Bigl"),
//             the height level of its fixed fence, where it lies between two words' levels ("%@sizing 4")
//   space     a space kind, right after a space word: the space's own kind
//   align     digits, right after "\\eqalign": the alignments they name
//   words     the dialect's own words, read as if they stood outside the comment ("%@words \\eqright")
//   tex       no argument, right after "{", "}" or "\\mathop": that word or brace is for TeX alone
enum class tex_mark_kind : uint8_t { Sign, Code, Alphabet, DoubleByte, Sizing, Space, Align, Words, TexOnly };
inline constexpr std::string_view kTexMarkStart = "%@";
inline constexpr std::string_view kTexMarkWords[] = {"sign",   "code",  "alphabet", "db",  "sizing",
                                                     "space",  "align", "words",    "tex"};
// One mark as it stands in a text: its kind, its argument and where its line ends (the line end not included).
struct yy_mark {
    tex_mark_kind kind = tex_mark_kind::Words;
    std::string_view argument;
    uint32_t end = 0;
};
// The mark at p, by its form alone; false where none stands.
bool yy_read_mark(const mystring& text, uint32_t p, yy_mark& out);

// A marked character, as a sign, code or alphabet mark gives it, and the end of the form TeX sets after the mark
// (a class word and its field, or one item), which the lexer passes over.
struct yy_marked_character {
    int32_t row = -1;    // the symbol row, or -1
    uint32_t code = 0;   // the code point when no row (the letter of a styled one)
    uint32_t style = 0;  // the alphabet's style index for a styled letter, else 0
    bool doubleByte = false;  // `code` is a double-byte character's code
    uint32_t end = 0;
};
// The alphabets of the model's styles 33 to 37 by their LaTeX words.
inline constexpr std::string_view kTexAlphabetWords[5] = {"\\mathbb", "\\mathcal", "\\mathfrak", "\\mathsf",
                                                          "\\mathtt"};
inline constexpr uint32_t kTexFirstAlphabetStyle = 33;
bool yy_read_marked_character(const mystring& text, uint32_t p, yy_marked_character& out);
uint32_t yy_skip_blanks(const mystring& text, uint32_t p);
uint32_t yy_comment_length(const mystring& text, uint32_t p);
uint32_t yy_alnum_length(const mystring& text, uint32_t p);
uint32_t yy_read_delimited(const mystring& text, uint32_t p, char opening, char closing, mystring& out);
float yy_read_number(const mystring& text, uint32_t& p);
int32_t yy_read_unit(const mystring& text, uint32_t& p);

// Integral signs plain TeX has no word for, as the writer builds them and the lexer takes them back: a further
// sign joined to the one before ("\\int\\!\\!\\!\\int" is a double integral), and the arrow drawn across a contour
// sign, which stands right before its "\\oint" (clockwise: a right arrow, anticlockwise: a left arrow).
inline constexpr std::string_view kJoinedIntegral = "\\!\\!\\!\\int";
// The definition of "\\boxed" that earlier copies put right before each use of the word; the reader passes it over
// where it stands. Copies now define the word once, in front (kTexDefinitions).
inline constexpr std::string_view kBoxedDefinitionBefore =
    "\\def\\boxed#1{\\vcenter{\\hrule\\hbox{\\vrule\\kern3pt$\\displaystyle#1$\\kern3pt\\vrule}\\hrule}}";
// The definition of "\\text" that earlier copies put in front, which set the text in roman whatever face the copy
// chose before it; the reader still takes it as one of the dialect's.
inline constexpr std::string_view kTextDefinitionBefore = "\\def\\text#1{{\\rm#1}}";
// The definition of "\\ruledmatrix" that earlier copies put in front, before rules of some rows were written; the
// reader passes it over where it stands.
inline constexpr std::string_view kRuledMatrixDefinitionBefore =
    "\\def\\ruledmatrix#1#2{\\null\\,\\vcenter{\\offinterlineskip\\mathsurround0pt\\toks0{\\strut}"
    "\\ruledcolumns#1.\\ialign{\\span\\the\\toks0\\crcr#2\\crcr}}\\,}\\def\\ruledcolumns#1#2{"
    "\\if l#1\\toks0\\expandafter{\\the\\toks0$##$\\hfil}\\fi"
    "\\if c#1\\toks0\\expandafter{\\the\\toks0\\hfil$##$\\hfil}\\fi"
    "\\if r#1\\toks0\\expandafter{\\the\\toks0\\hfil$##$}\\fi"
    "\\if|#1\\toks0\\expandafter{\\the\\toks0\\hskip.5em\\vrule&\\hskip.5em}\\fi"
    "\\if.#2\\else\\if|#2\\else\\if|#1\\else\\toks0\\expandafter{\\the\\toks0&\\quad}\\fi\\fi\\fi"
    "\\if.#2\\else\\expandafter\\ruledcolumns\\expandafter#2\\fi}";
inline constexpr std::string_view kClockwiseArrow = "\\mathop{\\scriptscriptstyle\\rightarrow}\\mkern-18mu";
inline constexpr std::string_view kAnticlockwiseArrow = "\\mathop{\\scriptscriptstyle\\leftarrow}\\mkern-18mu";

// The dialect's words that plain TeX has none of, each with the definition that lets TeX set what it stands for
// (the nearest mark plain TeX draws where it has no such mark). The writer puts the definitions of the words it
// uses in front of the equation; the lexer passes every definition over.
struct tex_definition {
    std::string_view word;
    std::string_view definition;
};
// Plain TeX's "\\bf" makes bold only the letters, the digits and the Greek capitals of maths: the word that sets the
// sign after it (a sign of plain TeX's maths fonts, by its word or its character) in the bold maths fonts, which
// its definition loads once (cmmib and cmbsy, and cmbx for the signs of the roman font). The writer puts it before
// each sign it writes bold; the lexer passes it over, the "\\bf" before it gives the sign its weight.
inline constexpr std::string_view kTexBoldSignWord = "\\boldsign";
// The word the writer puts for "\\buildrel" where the two parts are a binomial's, which its definition sets at one
// size; the lexer reads it as "\\buildrel".
inline constexpr std::string_view kTexBinomialPartsWord = "\\binomparts";
// A hyphen: the hyphen of the text font of the family in force (roman, or the face a style word chose), at the
// size of its place. In maths "-" is the minus sign with the spaces of a binary operator, and a run of them no dash.
// The blank ends the number (a hexadecimal digit after it would lengthen it); the lexer takes it with the form.
inline constexpr std::string_view kTexHyphenForm = "\\mathchar\"702D ";
// The lexer's value of that form: the one byte "-" (which alone is the minus sign), and this byte after its NUL.
inline constexpr char kYyHyphenMark = 'h';
// The word of the circle round its argument (the frame of the circle's shape, kTexCircleFrame), which plain TeX
// sets as its big circle laid over the argument.
inline constexpr std::string_view kTexCircleWord = "\\circled";
inline constexpr int32_t kTexCircleFrame = 7;
// An operator word of the function words that plain TeX has no word for (\\lcm, \\argmax ...), as plain TeX writes its
// own operators: "\\mathop{\\rm ", the word's letters, "}", then "\\nolimits" unless the word sets its limits under
// and over it in display style. The lexer reads the form back as the word in the Function style.
inline constexpr std::string_view kTexOperatorOpen = "\\mathop{\\rm ";
inline constexpr std::string_view kTexOperatorNoLimits = "\\nolimits";
// The corners of a fence's sides, which plain TeX has none of: amsfonts' msam font's corners, by the fence signs
// (stretchy numbers 63 to 66) they stand for. The word before the "\\left" that loads the font as a maths family
// (once; TeX sets a delimiter only of a family that is loaded) is for TeX alone: the lexer passes it over.
struct tex_corner {
    std::string_view word;
    int32_t sign;
};
inline constexpr tex_corner kTexCorners[] = {
    {"\\ulcorner", 63}, {"\\urcorner", 64}, {"\\llcorner", 65}, {"\\lrcorner", 66}};
inline constexpr std::string_view kTexCornerFontsWord = "\\cornerfonts";
// The sides of a frame of rules, as bits.
inline constexpr uint8_t kTexFrameLeft = 1;
inline constexpr uint8_t kTexFrameTop = 2;
inline constexpr uint8_t kTexFrameRight = 4;
inline constexpr uint8_t kTexFrameBottom = 8;
inline constexpr uint8_t kTexFrameAllSides = kTexFrameLeft | kTexFrameTop | kTexFrameRight | kTexFrameBottom;
// The words of the frame styles other than the box and the circle, each with its definition in front, by frame
// style: the frames of some of a box's sides (styles 1 to 6: left and top, top and right (the actuarial angle), left
// and bottom, right and bottom, top and bottom, left and right), each drawing those sides of the box's frame of
// rules ("\\boxed"), set in the style of its place; the ellipse (8) and the rectangle with round ends (9), which
// plain TeX draws nearest with parentheses round the content, the latter with rules over and under it.
struct tex_frame_word {
    int32_t style;
    std::string_view word;
    uint8_t sides = 0;  // of a frame of rules; 0 for the outlines of another shape
};
inline constexpr tex_frame_word kTexFrameWords[] = {
    {1, "\\lefttopframe", kTexFrameLeft | kTexFrameTop},
    {2, "\\toprightframe", kTexFrameTop | kTexFrameRight},
    {3, "\\leftbottomframe", kTexFrameLeft | kTexFrameBottom},
    {4, "\\rightbottomframe", kTexFrameRight | kTexFrameBottom},
    {5, "\\topbottomframe", kTexFrameTop | kTexFrameBottom},
    {6, "\\leftrightframe", kTexFrameLeft | kTexFrameRight},
    {8, "\\ellipseframe"},
    {9, "\\roundendsframe"},
};
// The definition of a word that draws the given sides of a frame of rules round its argument, set in the style of
// its place (\\mathpalette): the content with 3 pt of room on every side, the sides' rules round that room.
class tex_rules_frame_definition {
public:
    constexpr tex_rules_frame_definition(std::string_view word, uint8_t sides) {
        Add({"\\def", word, "#1{\\mathpalette", word, "in{#1}}\\def", word, "in#1#2{\\vcenter{"});
        Add({(sides & kTexFrameTop) != 0 ? "\\hrule" : "", "\\hbox{", (sides & kTexFrameLeft) != 0 ? "\\vrule" : ""});
        Add({"\\kern3pt\\vbox{\\kern3pt\\hbox{$\\mathsurround0pt#1#2$}\\kern3pt}\\kern3pt"});
        Add({(sides & kTexFrameRight) != 0 ? "\\vrule" : "", "}", (sides & kTexFrameBottom) != 0 ? "\\hrule" : "", "}}"});
    }
    constexpr std::string_view text() const { return {bytes_, size_}; }

private:
    constexpr void Add(std::initializer_list<std::string_view> parts) {
        for (const std::string_view part : parts) {
            for (const char c : part) {
                bytes_[size_++] = c;  // past the end, the constant's evaluation fails to compile
            }
        }
    }
    char bytes_[256] = {};
    size_t size_ = 0;
};
inline constexpr tex_rules_frame_definition kTexBoxedDefinition("\\boxed", kTexFrameAllSides);
// The long divisions with their quotients: the quotient and the sign with the dividend in one column set flush
// right (\\divisionrows: the style, the upper row, the lower row), each at the size of the division's place
// (\\divisionset: the box word, \\vbox on the lower row's baseline, \\vtop on the upper row's, \\vcenter on the line;
// the rows), the null delimiter's space after the dividend taken back so that the quotient ends over (under) its
// last digit. Every word that uses them defines them before its own definition.
inline constexpr std::string_view kTexDivisionColumnDefinition =
    "\\def\\divisionrows#1#2#3{\\mathsurround0pt\\halign{\\hfil$#1##$\\cr#2\\cr#3\\cr}}"
    "\\def\\divisionset#1#2#3{\\mathchoice{#1{\\divisionrows\\displaystyle{#2}{#3}}}{#1{\\divisionrows\\textstyle{#2}"
    "{#3}}}{#1{\\divisionrows\\scriptstyle{#2}{#3}}}{#1{\\divisionrows\\scriptscriptstyle{#2}{#3}}}}";
class tex_division_definition {
public:
    constexpr explicit tex_division_definition(std::string_view own) {
        for (const std::string_view part : {kTexDivisionColumnDefinition, own}) {
            for (const char c : part) {
                bytes_[size_++] = c;  // past the end, the constant's evaluation fails to compile
            }
        }
    }
    constexpr std::string_view text() const { return {bytes_, size_}; }

private:
    char bytes_[768] = {};
    size_t size_ = 0;
};
inline constexpr tex_division_definition kTexDivisionDefinitions[] = {
    tex_division_definition(
        "\\def\\division#1{\\def\\divisionfirst{#1}\\futurelet\\next\\divisionnext}"
        "\\def\\divisionnext{\\ifx\\next^\\expandafter\\divisionover\\else\\divisionsign\\fi}"
        "\\def\\divisionsign{\\mathop{\\left)\\overline{\\,\\divisionfirst}\\right.}}"
        "\\def\\divisionover^#1{\\expandafter\\divisionoverset\\expandafter{\\divisionfirst}{#1}}"
        "\\def\\divisionoverset#1#2{\\mathop{\\divisionset\\vbox{#2}{\\left)\\overline{\\,#1}\\right."
        "\\kern-\\nulldelimiterspace}}}"),
    tex_division_definition(
        "\\def\\rdivision#1{\\def\\rdivisionfirst{#1}\\futurelet\\next\\rdivisionnext}"
        "\\def\\rdivisionnext{\\ifx\\next_\\expandafter\\rdivisionunder\\else\\rdivisionsign\\fi}"
        "\\def\\rdivisionsign{\\mathop{\\left)\\underline{\\,\\rdivisionfirst}\\right.}}"
        "\\def\\rdivisionunder_#1{\\expandafter\\rdivisionunderset\\expandafter{\\rdivisionfirst}{#1}}"
        "\\def\\rdivisionunderset#1#2{\\mathop{\\divisionset\\vtop{\\left)\\underline{\\,#2}\\right."
        "\\kern-\\nulldelimiterspace}{#1}}}"),
    tex_division_definition("\\def\\cdivision#1^#2{\\divisionset\\vcenter{#2}{\\left)\\overline{\\,#1}\\right."
                            "\\kern-\\nulldelimiterspace}}"),
    tex_division_definition("\\def\\crdivision#1_#2{\\divisionset\\vcenter{\\left)\\underline{\\,#2}\\right."
                            "\\kern-\\nulldelimiterspace}{#1}}"),
};
inline constexpr tex_rules_frame_definition kTexSideFrameDefinitions[] = {
    {kTexFrameWords[0].word, kTexFrameWords[0].sides}, {kTexFrameWords[1].word, kTexFrameWords[1].sides},
    {kTexFrameWords[2].word, kTexFrameWords[2].sides}, {kTexFrameWords[3].word, kTexFrameWords[3].sides},
    {kTexFrameWords[4].word, kTexFrameWords[4].sides}, {kTexFrameWords[5].word, kTexFrameWords[5].sides},
};
// The word of a character followed by the combining long solidus (U+0338): its first argument is the class word
// of the character's place ("\\mathord", "\\mathrel" ...), its second the character, over which the definition
// in front centres plain TeX's slash. The lexer reads the word and its class word as nothing, the argument's braces
// as TeX's alone and its closing brace as the combining solidus after the character.
inline constexpr std::string_view kTexNegatedWord = "\\negated";
// The word of the double acute over its argument, which plain TeX has in text only ("\\H").
inline constexpr std::string_view kTexDoubleAcuteWord = "\\dacute";
static_assert(kTexPackageWords[0].word == "\\cancel" && kTexPackageWords[1].word == "\\bcancel" &&
              kTexPackageWords[2].word == "\\xcancel");
inline constexpr tex_definition kTexDefinitions[] = {
    {"\\degree", "\\def\\degree{{}^\\circ}"},
    // The marker of a template the dialect has no word for, which TeX sets as nothing: the content after it stands.
    {"\\unsupported", "\\def\\unsupported_template{}"},
    {"\\tover", "\\def\\tover{\\over}"},
    // Text: upright letters of the text face, or of the face a style word chose before it ("{\\bf \\text{...}}" is
    // bold; TeX starts every formula with no family chosen).
    {"\\text", "\\def\\text#1{{\\ifnum\\fam<0 \\rm\\fi#1}}"},
    // Brackets and parens over and under their argument, of rules and of the brace's end pieces; arrows over and
    // under it that plain TeX has none of. Each sets its argument in the style of its place (\mathpalette).
    {"\\overbracket", "\\def\\overbracket#1{\\mathpalette\\overbracketin{#1}}\\def\\overbracketin#1#2{\\vbox{"
                      "\\mathsurround0pt\\ialign{##\\crcr\\vrule height4pt width.4pt\\leaders\\hrule height4pt "
                      "depth-3.6pt\\hfill\\vrule height4pt width.4pt\\crcr\\noalign{\\kern2pt\\nointerlineskip}"
                      "$\\hfil#1{#2}\\hfil$\\crcr}}}"},
    {"\\underbracket", "\\def\\underbracket#1{\\mathpalette\\underbracketin{#1}}\\def\\underbracketin#1#2{\\vtop{"
                       "\\mathsurround0pt\\ialign{##\\crcr$\\hfil#1{#2}\\hfil$\\crcr\\noalign{\\kern2pt"
                       "\\nointerlineskip}\\vrule height4pt width.4pt\\leaders\\hrule height.4pt\\hfill"
                       "\\vrule height4pt width.4pt\\crcr}}}"},
    {"\\overparen", "\\def\\overparen#1{\\mathpalette\\overparenin{#1}}\\def\\overparenin#1#2{\\vbox{"
                    "\\mathsurround0pt\\ialign{##\\crcr$\\setbox0\\hbox{$\\braceld$}\\braceld\\leaders"
                    "\\vrule height\\ht0 depth0pt\\hfill\\bracerd$\\crcr\\noalign{\\kern3pt\\nointerlineskip}"
                    "$\\hfil#1{#2}\\hfil$\\crcr}}}"},
    {"\\underparen", "\\def\\underparen#1{\\mathpalette\\underparenin{#1}}\\def\\underparenin#1#2{\\vtop{"
                     "\\mathsurround0pt\\ialign{##\\crcr$\\hfil#1{#2}\\hfil$\\crcr\\noalign{\\kern3pt"
                     "\\nointerlineskip}$\\setbox0\\hbox{$\\braceld$}\\bracelu\\leaders\\vrule height\\ht0 "
                     "depth0pt\\hfill\\braceru$\\crcr}}}"},
    {"\\overleftrightarrow", "\\def\\overleftrightarrow#1{\\mathpalette\\overleftrightarrowin{#1}}"
                             "\\def\\overleftrightarrowin#1#2{\\vbox{\\mathsurround0pt\\ialign{##\\crcr"
                             "$#1\\mathord\\leftarrow\\mkern-6mu\\cleaders\\hbox{$#1\\mkern-2mu\\smash-\\mkern-2mu$}"
                             "\\hfill\\mkern-6mu\\mathord\\rightarrow$\\crcr\\noalign{\\kern-1pt\\nointerlineskip}"
                             "$\\hfil#1{#2}\\hfil$\\crcr}}}"},
    {"\\underleftrightarrow", "\\def\\underleftrightarrow#1{\\mathpalette\\underleftrightarrowin{#1}}"
                              "\\def\\underleftrightarrowin#1#2{\\vtop{\\mathsurround0pt\\ialign{##\\crcr"
                              "$\\hfil#1{#2}\\hfil$\\crcr\\noalign{\\kern1.5pt\\nointerlineskip}"
                              "$#1\\mathord\\leftarrow\\mkern-6mu\\cleaders\\hbox{$#1\\mkern-2mu\\smash-\\mkern-2mu$}"
                              "\\hfill\\mkern-6mu\\mathord\\rightarrow$\\crcr}}}"},
    {"\\underleftarrow", "\\def\\underleftarrow#1{\\mathpalette\\underleftarrowin{#1}}"
                         "\\def\\underleftarrowin#1#2{\\vtop{\\mathsurround0pt\\ialign{##\\crcr"
                         "$\\hfil#1{#2}\\hfil$\\crcr\\noalign{\\kern1.5pt\\nointerlineskip}"
                         "\\leftarrowfill\\crcr}}}"},
    {"\\underrightarrow", "\\def\\underrightarrow#1{\\mathpalette\\underrightarrowin{#1}}"
                          "\\def\\underrightarrowin#1#2{\\vtop{\\mathsurround0pt\\ialign{##\\crcr"
                          "$\\hfil#1{#2}\\hfil$\\crcr\\noalign{\\kern1.5pt\\nointerlineskip}"
                          "\\rightarrowfill\\crcr}}}"},
    // The double acute accent over its argument: the glyph of the text font, as plain TeX's accents are set.
    {kTexDoubleAcuteWord, "\\def\\dacute{\\mathaccent\"707D }"},
    // Harpoons over and under their argument, as the arrows above: the harpoon, then a rule of minus signs.
    {"\\overleftharpoon", "\\def\\overleftharpoon#1{\\mathpalette\\overleftharpoonin{#1}}"
                          "\\def\\overleftharpoonin#1#2{\\vbox{\\mathsurround0pt\\ialign{##\\crcr"
                          "$#1\\mathord\\leftharpoonup\\mkern-6mu\\cleaders\\hbox{$#1\\mkern-2mu\\smash-\\mkern-2mu$}"
                          "\\hfill\\mkern-6mu\\smash-$\\crcr\\noalign{\\kern-1pt\\nointerlineskip}"
                          "$\\hfil#1{#2}\\hfil$\\crcr}}}"},
    {"\\overrightharpoon", "\\def\\overrightharpoon#1{\\mathpalette\\overrightharpoonin{#1}}"
                           "\\def\\overrightharpoonin#1#2{\\vbox{\\mathsurround0pt\\ialign{##\\crcr"
                           "$#1\\smash-\\mkern-6mu\\cleaders\\hbox{$#1\\mkern-2mu\\smash-\\mkern-2mu$}"
                           "\\hfill\\mkern-6mu\\mathord\\rightharpoonup$\\crcr\\noalign{\\kern-1pt\\nointerlineskip}"
                           "$\\hfil#1{#2}\\hfil$\\crcr}}}"},
    {"\\underleftharpoondown", "\\def\\underleftharpoondown#1{\\mathpalette\\underleftharpoondownin{#1}}"
                               "\\def\\underleftharpoondownin#1#2{\\vtop{\\mathsurround0pt\\ialign{##\\crcr"
                               "$\\hfil#1{#2}\\hfil$\\crcr\\noalign{\\kern1.5pt\\nointerlineskip}"
                               "$#1\\mathord\\leftharpoondown\\mkern-6mu\\cleaders\\hbox{$#1\\mkern-2mu\\smash-"
                               "\\mkern-2mu$}\\hfill\\mkern-6mu\\smash-$\\crcr}}}"},
    {"\\underrightharpoondown", "\\def\\underrightharpoondown#1{\\mathpalette\\underrightharpoondownin{#1}}"
                                "\\def\\underrightharpoondownin#1#2{\\vtop{\\mathsurround0pt\\ialign{##\\crcr"
                                "$\\hfil#1{#2}\\hfil$\\crcr\\noalign{\\kern1.5pt\\nointerlineskip}"
                                "$#1\\smash-\\mkern-6mu\\cleaders\\hbox{$#1\\mkern-2mu\\smash-\\mkern-2mu$}"
                                "\\hfill\\mkern-6mu\\mathord\\rightharpoondown$\\crcr}}}"},
    // A sign in the bold maths fonts: a family of each loaded once, the sign's class and place in its font kept.
    {kTexBoldSignWord,
     "\\def\\boldsign#1{\\ifx\\bmifam\\undefined\\global\\font\\tenbmi=cmmib10 \\global\\font\\sevenbmi=cmmib7 "
     "\\global\\font\\fivebmi=cmmib5 \\global\\font\\tenbsy=cmbsy10 \\global\\font\\sevenbsy=cmbsy7 "
     "\\global\\font\\fivebsy=cmbsy5 \\csname newfam\\endcsname\\bmifam\\csname newfam\\endcsname\\bsyfam"
     "\\global\\textfont\\bmifam=\\tenbmi\\global\\scriptfont\\bmifam=\\sevenbmi"
     "\\global\\scriptscriptfont\\bmifam=\\fivebmi\\global\\textfont\\bsyfam=\\tenbsy"
     "\\global\\scriptfont\\bsyfam=\\sevenbsy\\global\\scriptscriptfont\\bsyfam=\\fivebsy\\fi"
     "\\count255=\\ifcat\\noexpand#1\\relax#1\\else\\mathcode`#1\\fi\\dimen0=\\count255sp\\divide\\dimen0 256 "
     "\\dimen2=\\dimen0\\divide\\dimen2 16 \\multiply\\dimen2 16 \\advance\\dimen0-\\dimen2"
     "\\ifnum\\dimen2<112 \\dimen2=\\ifcase\\dimen0\\bffam\\or\\bmifam\\or\\bsyfam\\else\\dimen0\\fi sp"
     "\\advance\\dimen2-\\dimen0\\multiply\\dimen2 256 \\advance\\count255\\dimen2\\fi\\mathchar\\count255 }"},
    // The two parts of a binomial coefficient, written as \buildrel's ("\binomparts{n}\over{k}"): of one size.
    {kTexBinomialPartsWord, "\\def\\binomparts#1#2#3{{#1\\atop#3}}"},
    // The degree sign after its base.
    {"\\spdegree", "\\def\\spdegree{{{}^\\circ}}"},
    // Three dots over their argument.
    {"\\dddot", "\\def\\dddot#1{{\\mathop{\\kern0pt#1}\\limits^{\\vbox to-.14ex{\\kern-.2ex\\hbox{\\rm...}\\vss}}}}"},
    // Strokes through their argument: a slash, a backslash, both, one or two bars across and one or two bars up;
    // a frame round it. Each is set in the style of its place (\mathpalette), smaller in a script.
    {kTexPackageWords[0].word, kTexPackageWords[0].definition},
    {kTexPackageWords[1].word, kTexPackageWords[1].definition},
    {kTexPackageWords[2].word, kTexPackageWords[2].definition},
    {"\\hstrike", "\\def\\hstrike#1{\\mathpalette\\hstrikeover{#1}}\\def\\hstrikeover#1#2{\\setbox0\\hbox{$"
                  "\\mathsurround0pt#1#2$}\\rlap{\\vrule height.6ex depth-.52ex width\\wd0}\\box0}"},
    {"\\hhstrike", "\\def\\hhstrike#1{\\mathpalette\\hhstrikeover{#1}}\\def\\hhstrikeover#1#2{\\setbox0\\hbox{$"
                   "\\mathsurround0pt#1#2$}\\rlap{\\vrule height.75ex depth-.67ex width\\wd0}"
                   "\\rlap{\\vrule height.45ex depth-.37ex width\\wd0}\\box0}"},
    {"\\vstrike", "\\def\\vstrike#1{\\mathpalette\\vstrikeover{#1}}\\def\\vstrikeover#1#2{\\setbox0\\hbox{$"
                  "\\mathsurround0pt#1#2$}\\rlap{\\hbox to\\wd0{\\hss\\vrule height\\ht0 depth\\dp0\\hss}}\\box0}"},
    {"\\vvstrike", "\\def\\vvstrike#1{\\mathpalette\\vvstrikeover{#1}}\\def\\vvstrikeover#1#2{\\setbox0\\hbox{$"
                   "\\mathsurround0pt#1#2$}\\rlap{\\hbox to\\wd0{\\hss\\vrule height\\ht0 depth\\dp0\\kern1.5pt"
                   "\\vrule height\\ht0 depth\\dp0\\hss}}\\box0}"},
    {"\\boxed", kTexBoxedDefinition.text()},
    // The frames of some of the box's sides, as the box's frame of rules without the others.
    {kTexFrameWords[0].word, kTexSideFrameDefinitions[0].text()},
    {kTexFrameWords[1].word, kTexSideFrameDefinitions[1].text()},
    {kTexFrameWords[2].word, kTexSideFrameDefinitions[2].text()},
    {kTexFrameWords[3].word, kTexSideFrameDefinitions[3].text()},
    {kTexFrameWords[4].word, kTexSideFrameDefinitions[4].text()},
    {kTexFrameWords[5].word, kTexSideFrameDefinitions[5].text()},
    // The ellipse: parentheses as high as the content round it; the rectangle with round ends: the same with
    // rules over and under the content. Both are ordinary, as the circle is.
    {kTexFrameWords[6].word, "\\def\\ellipseframe#1{\\mathord{\\left(\\,#1\\,\\right)}}"},
    {kTexFrameWords[7].word, "\\def\\roundendsframe#1{\\mathord{\\left(\\overline{\\underline{\\,#1\\,}}\\right)}}"},
    // The circle round its argument: plain TeX's big circle with the argument centred over it, both in the style
    // of their place.
    {kTexCircleWord, "\\def\\circled#1{\\mathpalette\\circledin{#1}}\\def\\circledin#1#2{\\mathord{\\ooalign{"
                     "$\\mathsurround0pt#1\\bigcirc$\\cr\\hidewidth$\\mathsurround0pt#1#2$\\hidewidth\\cr}}}"},
    // A character with the slash set over its middle, in its class: "\\not" is as wide as a relation's sign and
    // stands before it, where TeX would space it from anything else.
    {kTexNegatedWord, "\\def\\negated#1#2{#1{\\mathpalette\\negatedover{#2}}}\\def\\negatedover#1#2{\\setbox0"
                      "\\hbox{$\\mathsurround0pt#1#2$}\\rlap{\\hbox to\\wd0{\\hss$\\mathsurround0pt#1\\mkern-7mu\\not"
                      "\\mkern7mu$\\hss}}\\box0}"},
    // A bar through the middle of its argument (an accent through a letter).
    {"\\midbar", "\\def\\midbar#1{\\mathpalette\\midbarover{#1}}\\def\\midbarover#1#2{\\setbox0\\hbox{$"
                 "\\mathsurround0pt#1#2$}\\dimen0\\ht0\\advance\\dimen0-\\dp0\\divide\\dimen0 2\\dimen2-\\dimen0"
                 "\\advance\\dimen0.2pt\\advance\\dimen2.2pt\\rlap{\\vrule height\\dimen0 depth\\dimen2 width\\wd0}"
                 "\\box0}"},
    // Accents after a character, as primes stand: the accent glyphs of the text font at the character's upper
    // right; the reversed prime before it, the grave accent's stroke.
    {"\\sptilde", "\\def\\sptilde{\\mathchar\"7E}"},
    {"\\spdot", "\\def\\spdot{\\mathchar\"5F}"},
    {"\\spddot", "\\def\\spddot{\\mathchar\"7F}"},
    {"\\spdddot", "\\def\\spdddot{\\mathchar\"5F\\mkern-5mu\\mathchar\"5F\\mkern-5mu\\mathchar\"5F}"},
    {"\\spcheck", "\\def\\spcheck{\\mathchar\"14}"},
    {"\\sphat", "\\def\\sphat{\\mathchar\"5E}"},
    {"\\spacute", "\\def\\spacute{\\mathchar\"13}"},
    {"\\spbar", "\\def\\spbar{\\mathchar\"16}"},
    {"\\spbreve", "\\def\\spbreve{\\mathchar\"15}"},
    {"\\spgrave", "\\def\\spgrave{\\mathchar\"12}"},
    {"\\spdacute", "\\def\\spdacute{\\mathchar\"7D}"},
    {"\\spring", "\\def\\spring{\\mathchar\"17}"},
    {"\\bprime", "\\def\\bprime{\\mathchar\"12}"},
    // Two bars over and under their argument; a triangle over it.
    {"\\overeq", "\\def\\overeq#1{\\overline{\\overline{#1}}}"},
    {"\\undereq", "\\def\\undereq#1{\\underline{\\underline{#1}}}"},
    {"\\widetriangle", "\\def\\widetriangle#1{\\mathpalette\\widetriangleover{#1}}\\def\\widetriangleover#1#2{"
                       "\\vbox{\\mathsurround0pt\\ialign{##\\crcr\\hfil$#1\\triangle$\\hfil\\crcr"
                       "\\noalign{\\kern1pt\\nointerlineskip}$\\hfil#1{#2}\\hfil$\\crcr}}}"},
    // Long divisions: the parenthesis and the bar over the dividend, the quotient (when a superscript follows)
    // over them; the same sign with the bar under the dividend, the quotient (the word's first argument, when a
    // subscript follows) under it; each quotient at the dividend's size, ending over (under) its last digit.
    {"\\division", kTexDivisionDefinitions[0].text()},
    {"\\rdivision", kTexDivisionDefinitions[1].text()},
    // The long divisions with their quotients centred on the line, as the window centres them.
    {"\\cdivision", kTexDivisionDefinitions[2].text()},
    {"\\crdivision", kTexDivisionDefinitions[3].text()},
    // The angle division: a slash before the content, the bar under it.
    {"\\angledivision", "\\def\\angledivision#1{\\mathop{\\left/\\underline{\\,#1}\\right.}}"},
    // The dialect's fences, bars and roots of other sizings and ends: TeX's own, which it sizes by the content.
    {"\\bleft", "\\def\\bleft{\\left}"},
    {"\\bright", "\\def\\bright{\\right}"},
    {"\\cleft", "\\def\\cleft{\\left}"},
    {"\\cright", "\\def\\cright{\\right}"},
    {"\\bmid", "\\def\\bmid{\\mid}"},
    {"\\cmid", "\\def\\cmid{\\mid}"},
    {"\\bparallel", "\\def\\bparallel{\\parallel}"},
    {"\\cparallel", "\\def\\cparallel{\\parallel}"},
    {"\\csqrt", "\\def\\csqrt{\\sqrt}"},
    {"\\croot", "\\def\\croot{\\root}"},
    // The white square brackets: two brackets, the second a little to the right of the first.
    {kTexCornerFontsWord,
     "\\def\\cornerfonts{\\ifx\\msafam\\undefined\\global\\font\\tenmsa=msam10 \\global\\font\\sevenmsa=msam7 "
     "\\global\\font\\fivemsa=msam5 \\csname newfam\\endcsname\\msafam\\global\\textfont\\msafam=\\tenmsa"
     "\\global\\scriptfont\\msafam=\\sevenmsa\\global\\scriptscriptfont\\msafam=\\fivemsa"
     "\\xdef\\msahex{\\ifcase\\msafam0\\or1\\or2\\or3\\or4\\or5\\or6\\or7\\or8\\or9\\or A\\or B\\or C\\or D\\or E"
     "\\or F\\fi}\\fi}"},
    {kTexCorners[0].word, "\\def\\ulcorner{\\delimiter\"4\\msahex70\\msahex70 }"},
    {kTexCorners[1].word, "\\def\\urcorner{\\delimiter\"5\\msahex71\\msahex71 }"},
    {kTexCorners[2].word, "\\def\\llcorner{\\delimiter\"4\\msahex78\\msahex78 }"},
    {kTexCorners[3].word, "\\def\\lrcorner{\\delimiter\"5\\msahex79\\msahex79 }"},
    {"\\lbbracket", "\\def\\lbbracket{[\\mkern-3mu[}"},
    {"\\rbbracket", "\\def\\rbbracket{]\\mkern-3mu]}"},
    // The diagonal fractions as fractions on a slash.
    {"\\diag", "\\def\\diag{/}"},
    {"\\tdiag", "\\def\\tdiag{/}"},
    // The dialect's sizes by TeX's styles, and its math-style mark, which TeX sets nothing of.
    {"\\fullstyle", "\\def\\fullstyle{\\textstyle}"},
    {"\\symbolstyle", "\\def\\symbolstyle{\\displaystyle}"},
    {"\\scriptsymbolstyle", "\\def\\scriptsymbolstyle{\\textstyle}"},
    {"\\mathstyle", "\\def\\mathstyle{}"},
    // Integral signs of the large-operator rows, joined as the integral templates' are.
    {"\\iint", "\\def\\iint{\\int\\!\\!\\!\\int}"},
    {"\\iiint", "\\def\\iiint{\\int\\!\\!\\!\\int\\!\\!\\!\\int}"},
    {"\\oiint", "\\def\\oiint{\\oint\\!\\!\\!\\int}"},
    {"\\oiiint", "\\def\\oiiint{\\oint\\!\\!\\!\\int\\!\\!\\!\\int}"},
    // The degree sign of the symbol rows.
    {"\\zzdegree", "\\def\\zzdegree{{}^\\circ}"},
    // A matrix whose columns are set flush left, centred or flush right, by one letter a column (l, c, r) in its
    // first argument: plain TeX's \matrix with a template of those columns.
    {"\\alignedmatrix", "\\def\\alignedmatrix#1#2{\\null\\,\\vcenter{\\normalbaselines\\mathsurround0pt\\toks0{}"
                        "\\matrixcolumns#1.\\ialign{\\span\\the\\toks0\\crcr\\mathstrut\\crcr"
                        "\\noalign{\\kern-\\baselineskip}#2\\crcr\\mathstrut\\crcr\\noalign{\\kern-\\baselineskip}}}"
                        "\\,}\\def\\matrixcolumns#1{\\if.#1\\else\\if l#1\\toks0\\expandafter{\\the\\toks0$##$\\hfil}"
                        "\\else\\if r#1\\toks0\\expandafter{\\the\\toks0\\hfil$##$}\\else"
                        "\\toks0\\expandafter{\\the\\toks0\\hfil$##$\\hfil}\\fi\\fi\\expandafter\\matrixnextcolumn"
                        "\\fi}\\def\\matrixnextcolumn#1{\\if.#1\\else\\toks0\\expandafter{\\the\\toks0&\\quad}\\fi"
                        "\\matrixcolumns#1}"},
    // A matrix with rules between some of its columns: a letter a column as for \alignedmatrix, and "|" between two
    // letters for a rule there. The rows touch, each at least a strut high (rows of text stand a baseline apart as
    // in \matrix), so that the rules run through from the first row to the last. A rule that stands in some rows
    // only is "!" between its letters; after the letters a ":" and a flag for each row and such rule, left to right
    // and row by row ("{c!c:101}"), 1 where the rule stands: each such rule takes the next flag (a 0 joins the end
    // of the flags at each, so that flags that run out draw no rule). No parameter text holds a control word: the
    // reader passes the definitions over.
    {"\\ruledmatrix", "\\def\\ruledmatrix#1#2{\\null\\,\\vcenter{\\offinterlineskip\\mathsurround0pt\\toks0{\\strut}"
                      "\\ruledletters#1::.\\ialign{\\span\\the\\toks0\\crcr#2\\crcr}}\\,}"
                      "\\def\\ruledletters#1:#2:#3.{\\gdef\\ruledflags{#2}\\ruledcolumns#1.}"
                      "\\def\\ruledbar{\\expandafter\\ruledbarnext\\ruledflags0;}"
                      "\\def\\ruledbarnext#1#2;{\\gdef\\ruledflags{#2}\\if1#1\\vrule\\fi}"
                      "\\def\\ruledcolumns#1#2{"
                      "\\if l#1\\toks0\\expandafter{\\the\\toks0$##$\\hfil}\\fi"
                      "\\if c#1\\toks0\\expandafter{\\the\\toks0\\hfil$##$\\hfil}\\fi"
                      "\\if r#1\\toks0\\expandafter{\\the\\toks0\\hfil$##$}\\fi"
                      "\\if|#1\\toks0\\expandafter{\\the\\toks0\\hskip.5em\\vrule&\\hskip.5em}\\fi"
                      "\\if!#1\\toks0\\expandafter{\\the\\toks0\\hskip.5em\\ruledbar&\\hskip.5em}\\fi"
                      "\\if.#2\\else\\if|#2\\else\\if!#2\\else\\if|#1\\else\\if!#1\\else"
                      "\\toks0\\expandafter{\\the\\toks0&\\quad}\\fi\\fi\\fi\\fi\\fi"
                      "\\if.#2\\else\\expandafter\\ruledcolumns\\expandafter#2\\fi}"},
    // Function names plain TeX has no word for, set as its own (upright, limits as the window sets them).
    {"\\cosec", "\\def\\cosec{\\mathop{\\rm cosec}\\nolimits}"},
    {"\\cov", "\\def\\cov{\\mathop{\\rm cov}\\nolimits}"},
    {"\\glb", "\\def\\glb{\\mathop{\\rm glb}}"},
    {"\\imz", "\\def\\imz{\\mathop{\\rm imz}\\nolimits}"},
    {"\\rez", "\\def\\rez{\\mathop{\\rm rez}\\nolimits}"},
    {"\\mod", "\\def\\mod{\\mathop{\\rm mod}\\nolimits}"},
    {"\\injlim", "\\def\\injlim{\\mathop{\\rm inj\\,lim}}"},
    {"\\projlim", "\\def\\projlim{\\mathop{\\rm proj\\,lim}}"},
    {"\\varinjlim", "\\def\\varinjlim{\\mathop{\\vtop{\\ialign{##\\crcr\\hfil\\rm lim\\hfil\\crcr"
                    "\\noalign{\\kern1pt\\nointerlineskip}\\rightarrowfill\\crcr}}}}"},
    {"\\varprojlim", "\\def\\varprojlim{\\mathop{\\vtop{\\ialign{##\\crcr\\hfil\\rm lim\\hfil\\crcr"
                     "\\noalign{\\kern1pt\\nointerlineskip}\\leftarrowfill\\crcr}}}}"},
    {"\\varliminf", "\\def\\varliminf{\\mathop{\\underline{\\rm lim}}}"},
    {"\\varlimsup", "\\def\\varlimsup{\\mathop{\\overline{\\rm lim}}}"},
    // The dialect's spaces of no width and of one point.
    {"\\0", "\\def\\0{}"},
    {"\\1", "\\def\\1{\\kern1pt}"},
};

// The characters of code page 1252 above 0x7F that plain TeX's text fonts print, by their code points, with the
// text plain TeX prints each from. The writer puts such a character as that text in "\\hbox{...}" (maths has no
// accents of text), and the reader takes every such box back as the character, whoever wrote it.
struct tex_text_form {
    uint32_t point;
    std::string_view form;
};
inline constexpr tex_text_form kTexTextForms[] = {
    // The apostrophe and the circumflex as characters (the dialect reads them as a prime and a superscript): the
    // font's quote glyph and its circumflex accent over nothing.
    {0x0027, "\\char39"}, {0x005E, "\\^{}"},
    {0x0152, "\\OE"},  {0x0153, "\\oe"},  {0x0160, "\\v S"}, {0x0161, "\\v s"}, {0x0178, "\\\"Y"},
    {0x017D, "\\v Z"}, {0x017E, "\\v z"}, {0x02DC, "\\~{}"}, {0x2013, "--"},    {0x2014, "---"},
    {0x2018, "`"},     {0x2019, "'"},     {0x201A, ","},     {0x201C, "``"},    {0x201D, "''"},
    {0x00A0, "~"},     {0x00A1, "!`"},    {0x00A3, "{\\it\\$}"}, {0x00A7, "\\S"}, {0x00A8, "\\\"{}"},
    {0x00A9, "\\copyright"}, {0x00AD, "\\-"}, {0x00AF, "\\={}"}, {0x00B4, "\\'{}"}, {0x00B6, "\\P"},
    {0x00B8, "\\c{}"}, {0x00BF, "?`"},
    {0x00C0, "\\`A"}, {0x00C1, "\\'A"}, {0x00C2, "\\^A"}, {0x00C3, "\\~A"}, {0x00C4, "\\\"A"}, {0x00C5, "\\AA"},
    {0x00C6, "\\AE"}, {0x00C7, "\\c C"}, {0x00C8, "\\`E"}, {0x00C9, "\\'E"}, {0x00CA, "\\^E"}, {0x00CB, "\\\"E"},
    {0x00CC, "\\`I"}, {0x00CD, "\\'I"}, {0x00CE, "\\^I"}, {0x00CF, "\\\"I"}, {0x00D1, "\\~N"}, {0x00D2, "\\`O"},
    {0x00D3, "\\'O"}, {0x00D4, "\\^O"}, {0x00D5, "\\~O"}, {0x00D6, "\\\"O"}, {0x00D8, "\\O"}, {0x00D9, "\\`U"},
    {0x00DA, "\\'U"}, {0x00DB, "\\^U"}, {0x00DC, "\\\"U"}, {0x00DD, "\\'Y"}, {0x00DF, "\\ss"},
    {0x00E0, "\\`a"}, {0x00E1, "\\'a"}, {0x00E2, "\\^a"}, {0x00E3, "\\~a"}, {0x00E4, "\\\"a"}, {0x00E5, "\\aa"},
    {0x00E6, "\\ae"}, {0x00E7, "\\c c"}, {0x00E8, "\\`e"}, {0x00E9, "\\'e"}, {0x00EA, "\\^e"}, {0x00EB, "\\\"e"},
    {0x00EC, "\\`\\i"}, {0x00ED, "\\'\\i"}, {0x00EE, "\\^\\i"}, {0x00EF, "\\\"\\i"}, {0x00F1, "\\~n"},
    {0x00F2, "\\`o"}, {0x00F3, "\\'o"}, {0x00F4, "\\^o"}, {0x00F5, "\\~o"}, {0x00F6, "\\\"o"}, {0x00F8, "\\o"},
    {0x00F9, "\\`u"}, {0x00FA, "\\'u"}, {0x00FB, "\\^u"}, {0x00FC, "\\\"u"}, {0x00FD, "\\'y"}, {0x00FF, "\\\"y"},
    // Read as well: LaTeX's word for the pound sign, which earlier copies wrote (plain TeX has none; its pound sign
    // is the italic dollar above). The first form of a character is the one written.
    {0x00A3, "\\pounds"},
};
// The text form of a code point, or "" when plain TeX's text fonts have none.
std::string_view tex_text_form_of(uint32_t point);
// The code point of a text form, or 0 when the text is no such form.
uint32_t tex_text_form_point(std::string_view form);

// The words of the strokes through a content (the negation template), by the stroke's stretchy number: the writer
// writes them with their definitions in front, the lexer reads each as that template.
struct tex_strike_word {
    uint32_t stretchy;
    std::string_view word;
};
inline constexpr tex_strike_word kTexStrikeWords[] = {
    {21, "\\cancel"},  {36, "\\bcancel"}, {37, "\\xcancel"}, {23, "\\hstrike"},
    {25, "\\hhstrike"}, {22, "\\vstrike"}, {24, "\\vvstrike"},
};

// The dialect's space words in the order of the grammar's space productions, each with the space kind it reads
// back as, and the kind the LaTeX reader gives the word (kNoLatexKind where LaTeX has no such word or sets no
// space). The writer puts the kind of a space its word reads back otherwise in a space mark right after the word.
inline constexpr uint8_t kNoLatexKind = 0xFF;
struct tex_space_word {
    std::string_view word;
    uint8_t kind;
    uint8_t latexKind;
};
inline constexpr tex_space_word kTexSpaceWords[8] = {
    {"\\!", 0, kNoLatexKind}, {"\\0", 0, kNoLatexKind}, {"\\1", 1, kNoLatexKind}, {"\\,", 7, 9},
    {"\\>", 8, 11},         {"\\;", 3, 12},         {"\\ ", 5, 12},          {"\\quad", 6, 13},
};
// The harpoons over and under their argument (the over and under arrow templates of the harpoons' stretchy
// numbers), by template number: the writer writes them with their definitions in front, the lexer reads each as
// the stroke's token with the template number above the stretchy number in its value.
struct tex_harpoon_word {
    uint8_t templ;
    uint8_t stretchy;
    std::string_view word;
};
inline constexpr tex_harpoon_word kTexHarpoonWords[] = {
    {44, 51, "\\overleftharpoon"},
    {44, 53, "\\overrightharpoon"},
    {43, 52, "\\underleftharpoondown"},
    {43, 54, "\\underrightharpoondown"},
};
bool yy_takes_one_char(int32_t token);
bool yy_is_big_operator(int32_t token);

// Resets the lexer for a new text (part of the reader initialisation); takes the text's ownership for this read.
void yy_lexer_reset();
// Ends a read (part of the reader cleanup): nothing of the text's ownership stays for the next.
void yy_lexer_finish();
// The first control word of the last text read that is no keyword, function, symbol or `\font` name (with its
// backslash; "" when every word was known), and the byte position after it.
const std::string& yy_unknown_word();
uint32_t yy_unknown_word_position();
// Where the token returned last starts.
uint32_t yy_token_position();
// The inside of the group or math segment closed last: from the end of its opening to the start of its closing;
// false when none was closed yet.
bool yy_last_closed_group(uint32_t& from, uint32_t& to);
// The next token; 0 for a text without "$", -1 at the end or when a malformed construct stops the scan.
int yylex();
