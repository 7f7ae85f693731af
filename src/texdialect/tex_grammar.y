// The grammar of the program's TeX dialect. bison turns it into the LALR(1) tables of the parser at build time.
//
// Every production carries its number; the number is the index of the production's entry in the action table
// (texdialect/tex_actions.h). A rule's action only calls that entry with the left side's value and the right side's
// values; the entries build the tree. An entry that fails (-1, or a thrown code it reports the same way) stops
// the parse; the right side is then freed here, since the parser does not free the right side of a rule whose
// action aborts.

%code requires {
#include "texdialect/tex_value.h"
}

%code {
#include "texdialect/tex_actions.h"
#include "texdialect/tex_lexer.h"
#include "texdialect/tex_reader.h"

// A syntax error is handled by recovery or ends the parse; the reader remembers where the first one stood, and
// each recovery the text it dropped, for the import's warning.
static void yyerror(const char*) { yy_note_syntax_error(); }

// 200 entries of state and value stack; the 201st fails the parse.
#define YYINITDEPTH 201
#define YYMAXDEPTH 201
}

%define api.value.type {union yy_value}
%expect 0
%start document


%token TK_AMP 38
%token TK_left 257
%token TK_right 258
%token TK_bleft 259
%token TK_bright 260
%token TK_cleft 261
%token TK_cright 262
%token TK_not 263
%token TK_midbar 264
%token TK_cr 265
%token TK_of 266
%token TK_matrix 267
%token TK_pmatrix 268
%token TK_bordermatrix 269
%token TK_operatorname 270
%token TK_operatornamewithlimits 271
%token TK_eqalign 272
%token TK_binom 273
%token TK_tbinom 274
%token TK_dbinom 275
%token TK_cases 276
%token TK_text 277
%token TK_mathstyle 278
%token TK_FUNCNAME 279
%token TK_CSNAME 280
%token TK_frac 281
%token TK_thickfrac 282
%token TK_tfrac 283
%token TK_dfrac 284
%token TK_over 285
%token TK_tover 286
%token TK_dover 287
%token TK_buildrel 288
%token TK_sqrt 289
%token TK_root 290
%token TK_csqrt 291
%token TK_croot 292
%token TK_NUMBER 293
%token TK_above 294
%token TK_atop 295
%token TK_brace 296
%token TK_choose 297
%token TK_brack 298
%token TK_def 299
%token TK_gdef 300
%token TK_LEADSUB 301
%token TK_LEADSUP 302
%token TK_sb 303
%token TK_sp 304
%token TK_limits 305
%token TK_nolimits 306
%token TK_LEADLIMITS 307
%token TK_LEADNOLIMITS 308
%token TK_mathstrut 309
%token TK_vphantom 310
%token TK_mid 311
%token TK_parallel 312
%token TK_cmid 313
%token TK_cparallel 314
%token TK_bmid 315
%token TK_bparallel 316
%token TK_MATHOPEN 317
%token TK_MATHCLOSE 318
%token TK_LBRACE 319
%token TK_RBRACE 320
%token TK_START 321
%token TK_END 322
%token TK_mathord 323
%token TK_mathop 324
%token TK_mathbin 325
%token TK_mathrel 326
%token TK_mathopen 327
%token TK_mathclose 328
%token TK_mathpunct 329
%token TK_overbrace 330
%token TK_underbrace 331
%token TK_overbracket 332
%token TK_underbracket 333
%token TK_overparen 334
%token TK_underparen 335
%token TK_halign 336
%token TK_noalign 337
%token TK_eqleft 338
%token TK_eqright 339
%token TK_eqcenter 340
%token TK_gather 341
%token TK_eqtop 342
%token TK_eqbase 343
%token TK_eqbottom 344
%token TK_font 345
%token TK_FONTNAME 346
%token TK_size 347
%token TK_rm 348
%token TK_bf 349
%token TK_it 350
%token TK_351 351
%token TK_352 352
%token TK_overleftarrow 353
%token TK_overrightarrow 354
%token TK_overleftrightarrow 355
%token TK_underleftarrow 356
%token TK_underrightarrow 357
%token TK_underleftrightarrow 358
%token TK_overline 359
%token TK_overeq 360
%token TK_underline 361
%token TK_undereq 362
%token TK_sum 363
%token TK_int 364
%token TK_iint 365
%token TK_iiint 366
%token TK_prod 367
%token TK_oint 368
%token TK_oiint 369
%token TK_oiiint 370
%token TK_coprod 371
%token TK_xint 372
%token TK_xiint 373
%token TK_xiiint 374
%token TK_xoint 375
%token TK_xoiint 376
%token TK_xoiiint 377
%token TK_bigcap 378
%token TK_bigcup 379
%token TK_bigsqcup 380
%token TK_bigvee 381
%token TK_bigwedge 382
%token TK_bigodot 383
%token TK_bigotimes 384
%token TK_bigoplus 385
%token TK_biguplus 386
%token TK_hfill 388
%token TK_SPACE0 389
%token TK_SPACE1 390
%token TK_thinspace 391
%token TK_medspace 392
%token TK_thickspace 393
%token TK_space 394
%token TK_quad 395
%token TK_qquad 396
%token TK_NEGSPACE 397
%token TK_hat 398
%token TK_check 399
%token TK_tilde 400
%token TK_acute 401
%token TK_grave 402
%token TK_dot 403
%token TK_ddot 404
%token TK_dddot 405
%token TK_bar 406
%token TK_vec 407
%token TK_408 408
%token TK_409 409
%token TK_410 410
%token TK_411 411
%token TK_412 412
%token TK_413 413
%token TK_414 414
%token TK_PRIME 415
%token TK_bprime 416
%token TK_breve 417
%token TK_lparen 418
%token TK_rparen 419
%token TK_lbracket 420
%token TK_rbracket 421
%token TK_lbrace 422
%token TK_rbrace 423
%token TK_slash 424
%token TK_langle 425
%token TK_rangle 426
%token TK_vert 427
%token TK_dvert 428
%token TK_lfloor 429
%token TK_rfloor 430
%token TK_lceil 431
%token TK_rceil 432
%token TK_diag 433
%token TK_tdiag 434
%token TK_lopenbracket 435
%token TK_ropenbracket 436
%token TK_fullstyle 437
%token TK_scriptstyle 438
%token TK_scriptscriptstyle 439
%token TK_symbolstyle 440
%token TK_scriptsymbolstyle 441
%token TK_longleftarrow 442
%token TK_longrightarrow 443
%token TK_longleftrightarrow 444
%token TK_big 445
%token TK_bigl 446
%token TK_bigr 447
%token TK_bigm 448
%token TK_Big 449
%token TK_Bigl 450
%token TK_Bigr 451
%token TK_Bigm 452
%token TK_bigg 453
%token TK_biggl 454
%token TK_biggr 455
%token TK_biggm 456
%token TK_457 457
%token TK_458 458
%token TK_459 459
%token TK_460 460
%token TK_atopwithdelims 461
%token TK_overwithdelims 462
%token TK_abovewithdelims 463
%token TK_division 464
%token TK_widehat 465
%token TK_widetriangle 466
%token TK_lbbracket 467
%token TK_rbbracket 468
%token TK_rdivision 469
%token TK_struct 470
%token TK_skew 471
%token TK_vfill 472
%token TK_textstyle 474
%token TK_displaylines 475
%token TK_displaystyle 476
%token TK_eqalignno 477
%token TK_leqalignno 478
%token TK_CHAR 479
%token TK_DBCHAR 480
%token TK_SYMBOL 481
%token TK_DBTEXT 482
%token TK_TEXT 483
/* The marks of a text the writer signed, each in its own comment ("%@" and a mark word), which TeX passes over; in
   any other text every comment is a comment. The marks that carry what TeX cannot say: a character by its sign's
   row, its code point, its alphabet and letter or its double-byte code, each followed by the form TeX sets for it
   (which the lexer passes over as one token); a fence's sizing after its left word; a space's kind after its space
   word; the alignments after "\eqalign" (TK_ALIGNMARK, digits). The marks of what is for TeX alone: a brace that
   opens or closes a group TeX needs and the dialect does not (TK_TEXONLYOPEN, TK_TEXONLYCLOSE), and a "\mathop"
   that lets TeX set limits (TK_TEXONLYOP); the productions that take them pass on what they hold. A words mark
   holds the dialect's own words where TeX would set them otherwise; the lexer reads them on as if they stood
   outside the comment, so they come as the tokens of those words. Every mark leaves the token before it in force
   for the lexer's rules that look back (a delimiter after a left word, one character after a script, a script
   that leads a group). */
%token TK_SIGNMARK 484
%token TK_CODEMARK 485
%token TK_ALPHABETMARK 486
%token TK_DBMARK 487
%token TK_MARKEDFORM 488
%token TK_SIZINGMARK 489
%token TK_SPACEMARK 490
/* Plain TeX's words for marks the dialect's own keywords do not name: the ring accent (\mathaccent"7017), the
   stretched tilde and hat (\widetilde, \widehat), the framed box (\boxed). */
%token TK_ring 491
%token TK_widetilde 492
%token TK_stretchedhat 493
%token TK_boxed 494
/* A stroke through its argument (\cancel, \hstrike, ...): the value is the stroke's stretchy number. */
%token TK_strike 495
%token TK_ALIGNMARK 496
%token TK_TEXONLYOPEN 497
%token TK_TEXONLYCLOSE 498
%token TK_TEXONLYOP 499
%token TK_angledivision 500
%token TK_cdivision 501
%token TK_crdivision 502

// Values popped in error recovery or left on the stack by an abort.
%destructor { yy_free_value(&$$); } math group lines line_breaks row item arg atom space long_arrow big_operator sized_delimiter delimiter align_item accent post_mark wide_accent marked_character accent_base accented infix big_operator_expr scripted construct

%%

document
    : doc_begin doc_end  /* 1 */
        { if (yy_run_rule(1, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | doc_begin lines doc_end  /* 2 */
        { if (yy_run_rule(2, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | doc_begin error doc_end  /* 3 */
        { yy_note_recovery(3); if (yy_run_rule(3, &$$, &$1, YY_NO_NODE) < 0) YYABORT; yyerrok; yyclearin; }
    ;

doc_begin
    : TK_START  /* 4 */
        { if (yy_run_rule(4, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

doc_end
    : TK_END  /* 5 */
        { if (yy_run_rule(5, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

math
    : math_open math_close  /* 6 */
        { if (yy_run_rule(6, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | math_open lines math_close  /* 7 */
        { if (yy_run_rule(7, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | math_open error math_close  /* 8 */
        { yy_note_recovery(8); if (yy_run_rule(8, &$$, &$1, YY_NO_NODE) < 0) YYABORT; yyerrok; yyclearin; }
    ;

group
    : group_open group_close  /* 9 */
        { if (yy_run_rule(9, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | group_open lines group_close  /* 10 */
        { if (yy_run_rule(10, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_mathstyle group  /* 11 */
        { if (yy_run_rule(11, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_text group  /* 12 */
        { if (yy_run_rule(12, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_fullstyle group  /* 13 */
        { if (yy_run_rule(13, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_scriptstyle group  /* 14 */
        { if (yy_run_rule(14, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_scriptscriptstyle group  /* 15 */
        { if (yy_run_rule(15, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_symbolstyle group  /* 16 */
        { if (yy_run_rule(16, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_scriptsymbolstyle group  /* 17 */
        { if (yy_run_rule(17, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_noalign group  /* 18 */
        { if (yy_run_rule(18, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_eqalign group  /* 19 */
        { if (yy_run_rule(19, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_eqleft group  /* 20 */
        { if (yy_run_rule(20, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_eqright group  /* 21 */
        { if (yy_run_rule(21, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_eqcenter group  /* 22 */
        { if (yy_run_rule(22, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_gather group  /* 23 */
        { if (yy_run_rule(23, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_eqtop group  /* 24 */
        { if (yy_run_rule(24, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_eqbase group  /* 25 */
        { if (yy_run_rule(25, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_eqbottom group  /* 26 */
        { if (yy_run_rule(26, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_eqalign TK_ALIGNMARK group  /* 315 */
        { if (yy_run_rule(315, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$3); YYABORT; } }
    | TK_TEXONLYOPEN group TK_TEXONLYCLOSE  /* 316 */
        { if (yy_run_rule(316, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | group_open error group_close  /* 27 */
        { yy_note_recovery(27); if (yy_run_rule(27, &$$, &$1, YY_NO_NODE) < 0) YYABORT; yyerrok; yyclearin; }
    ;

math_open
    : TK_MATHOPEN  /* 28 */
        { if (yy_run_rule(28, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

math_close
    : TK_MATHCLOSE  /* 29 */
        { if (yy_run_rule(29, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

group_open
    : TK_LBRACE  /* 30 */
        { if (yy_run_rule(30, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

group_close
    : TK_RBRACE  /* 31 */
        { if (yy_run_rule(31, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

lines
    : row  /* 32 */
        { if (yy_run_rule(32, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | line_breaks row  /* 33 */
        { if (yy_run_rule(33, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$2); YYABORT; } }
    | lines line_breaks row  /* 34 */
        { if (yy_run_rule(34, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    ;

line_breaks
    : TK_cr  /* 35 */
        { if (yy_run_rule(35, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | line_breaks TK_cr  /* 36 */
        { if (yy_run_rule(36, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    ;

row
    : item  /* 37 */
        { if (yy_run_rule(37, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | row item  /* 38 */
        { if (yy_run_rule(38, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$2); YYABORT; } }
    ;

item
    : atom  /* 39 */
        { if (yy_run_rule(39, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | accented  /* 40 */
        { if (yy_run_rule(40, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | sized_delimiter  /* 41 */
        { if (yy_run_rule(41, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | space  /* 42 */
        { if (yy_run_rule(42, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | align_item  /* 43 */
        { if (yy_run_rule(43, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | group  /* 44 */
        { if (yy_run_rule(44, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | math  /* 45 */
        { if (yy_run_rule(45, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | font_switch  /* 46 */
        { if (yy_run_rule(46, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | long_arrow  /* 47 */
        { if (yy_run_rule(47, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | infix  /* 48 */
        { if (yy_run_rule(48, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | big_operator_expr  /* 49 */
        { if (yy_run_rule(49, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | scripted  /* 50 */
        { if (yy_run_rule(50, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | construct  /* 51 */
        { if (yy_run_rule(51, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    ;

arg
    : group  /* 52 */
        { if (yy_run_rule(52, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | atom  /* 53 */
        { if (yy_run_rule(53, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | accented  /* 54 */
        { if (yy_run_rule(54, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | space  /* 55 */
        { if (yy_run_rule(55, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | align_item  /* 56 */
        { if (yy_run_rule(56, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | construct  /* 57 */
        { if (yy_run_rule(57, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | sized_delimiter  /* 58 */
        { if (yy_run_rule(58, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | TK_TEXONLYOP arg  /* 318 */
        { if (yy_run_rule(318, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    ;

font_switch
    : TK_FONTNAME  /* 59 */
        { if (yy_run_rule(59, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_size  /* 60 */
        { if (yy_run_rule(60, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_rm  /* 61 */
        { if (yy_run_rule(61, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bf  /* 62 */
        { if (yy_run_rule(62, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_it  /* 63 */
        { if (yy_run_rule(63, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_351  /* 64 */
        { if (yy_run_rule(64, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_352  /* 65 */
        { if (yy_run_rule(65, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

atom
    : TK_CHAR  /* 66 */
        { if (yy_run_rule(66, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_TEXT  /* 67 */
        { if (yy_run_rule(67, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_DBCHAR  /* 68 */
        { if (yy_run_rule(68, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_DBTEXT  /* 69 */
        { if (yy_run_rule(69, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_FUNCNAME  /* 70 */
        { if (yy_run_rule(70, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_CSNAME  /* 71 */
        { if (yy_run_rule(71, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_SYMBOL  /* 72 */
        { if (yy_run_rule(72, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_mathstrut  /* 73 */
        { if (yy_run_rule(73, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | marked_character  /* 303 */
        { if (yy_run_rule(303, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    ;

space
    : TK_NEGSPACE  /* 74 */
        { if (yy_run_rule(74, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_SPACE0  /* 75 */
        { if (yy_run_rule(75, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_SPACE1  /* 76 */
        { if (yy_run_rule(76, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_thinspace  /* 77 */
        { if (yy_run_rule(77, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_medspace  /* 78 */
        { if (yy_run_rule(78, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_thickspace  /* 79 */
        { if (yy_run_rule(79, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_space  /* 80 */
        { if (yy_run_rule(80, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_quad  /* 81 */
        { if (yy_run_rule(81, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_qquad  /* 82 */
        { if (yy_run_rule(82, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | space TK_SPACEMARK  /* 313 */
        { if (yy_run_rule(313, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    ;

long_arrow
    : TK_longleftarrow  /* 83 */
        { if (yy_run_rule(83, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_longrightarrow  /* 84 */
        { if (yy_run_rule(84, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_longleftrightarrow  /* 85 */
        { if (yy_run_rule(85, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_TEXONLYOP long_arrow  /* 319 */
        { if (yy_run_rule(319, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    ;

big_operator
    : TK_sum  /* 86 */
        { if (yy_run_rule(86, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_int  /* 87 */
        { if (yy_run_rule(87, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_iint  /* 88 */
        { if (yy_run_rule(88, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_iiint  /* 89 */
        { if (yy_run_rule(89, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_oint  /* 90 */
        { if (yy_run_rule(90, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_oiint  /* 91 */
        { if (yy_run_rule(91, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_oiiint  /* 92 */
        { if (yy_run_rule(92, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_prod  /* 93 */
        { if (yy_run_rule(93, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_coprod  /* 94 */
        { if (yy_run_rule(94, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigcap  /* 95 */
        { if (yy_run_rule(95, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigcup  /* 96 */
        { if (yy_run_rule(96, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigsqcup  /* 97 */
        { if (yy_run_rule(97, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigvee  /* 98 */
        { if (yy_run_rule(98, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigwedge  /* 99 */
        { if (yy_run_rule(99, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigodot  /* 100 */
        { if (yy_run_rule(100, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigotimes  /* 101 */
        { if (yy_run_rule(101, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigoplus  /* 102 */
        { if (yy_run_rule(102, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_biguplus  /* 103 */
        { if (yy_run_rule(103, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_xint  /* 104 */
        { if (yy_run_rule(104, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_xiint  /* 105 */
        { if (yy_run_rule(105, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_xiiint  /* 106 */
        { if (yy_run_rule(106, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_xoint  /* 107 */
        { if (yy_run_rule(107, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_xoiint  /* 108 */
        { if (yy_run_rule(108, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_xoiiint  /* 109 */
        { if (yy_run_rule(109, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

sized_delimiter
    : TK_big atom  /* 110 */
        { if (yy_run_rule(110, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_Big atom  /* 111 */
        { if (yy_run_rule(111, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_bigg atom  /* 112 */
        { if (yy_run_rule(112, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_457 atom  /* 113 */
        { if (yy_run_rule(113, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_bigm atom  /* 114 */
        { if (yy_run_rule(114, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_Bigm atom  /* 115 */
        { if (yy_run_rule(115, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_biggm atom  /* 116 */
        { if (yy_run_rule(116, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_460 atom  /* 117 */
        { if (yy_run_rule(117, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    ;

delimiter
    : TK_lparen  /* 118 */
        { if (yy_run_rule(118, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_rparen  /* 119 */
        { if (yy_run_rule(119, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_lbracket  /* 120 */
        { if (yy_run_rule(120, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_rbracket  /* 121 */
        { if (yy_run_rule(121, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_lbbracket  /* 122 */
        { if (yy_run_rule(122, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_rbbracket  /* 123 */
        { if (yy_run_rule(123, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_lbrace  /* 124 */
        { if (yy_run_rule(124, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_rbrace  /* 125 */
        { if (yy_run_rule(125, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_langle  /* 126 */
        { if (yy_run_rule(126, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_rangle  /* 127 */
        { if (yy_run_rule(127, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_vert  /* 128 */
        { if (yy_run_rule(128, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_dvert  /* 129 */
        { if (yy_run_rule(129, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_lfloor  /* 130 */
        { if (yy_run_rule(130, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_rfloor  /* 131 */
        { if (yy_run_rule(131, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_lceil  /* 132 */
        { if (yy_run_rule(132, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_rceil  /* 133 */
        { if (yy_run_rule(133, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_lopenbracket  /* 134 */
        { if (yy_run_rule(134, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_ropenbracket  /* 135 */
        { if (yy_run_rule(135, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

align_item
    : TK_AMP  /* 136 */
        { if (yy_run_rule(136, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_hfill  /* 137 */
        { if (yy_run_rule(137, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

lead_limits
    : TK_LEADLIMITS  /* 138 */
        { if (yy_run_rule(138, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_LEADNOLIMITS  /* 139 */
        { if (yy_run_rule(139, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

limits
    : TK_limits  /* 140 */
        { if (yy_run_rule(140, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_nolimits  /* 141 */
        { if (yy_run_rule(141, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

accent
    : TK_hat  /* 142 */
        { if (yy_run_rule(142, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_check  /* 143 */
        { if (yy_run_rule(143, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_tilde  /* 144 */
        { if (yy_run_rule(144, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_acute  /* 145 */
        { if (yy_run_rule(145, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_grave  /* 146 */
        { if (yy_run_rule(146, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_dot  /* 147 */
        { if (yy_run_rule(147, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_ddot  /* 148 */
        { if (yy_run_rule(148, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_dddot  /* 149 */
        { if (yy_run_rule(149, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bar  /* 150 */
        { if (yy_run_rule(150, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_vec  /* 151 */
        { if (yy_run_rule(151, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_breve  /* 152 */
        { if (yy_run_rule(152, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_not  /* 153 */
        { if (yy_run_rule(153, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_midbar  /* 154 */
        { if (yy_run_rule(154, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bprime  /* 155 */
        { if (yy_run_rule(155, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_ring  /* 308 */
        { if (yy_run_rule(308, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

post_mark
    : TK_408  /* 156 */
        { if (yy_run_rule(156, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_409  /* 157 */
        { if (yy_run_rule(157, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_410  /* 158 */
        { if (yy_run_rule(158, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_411  /* 159 */
        { if (yy_run_rule(159, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_412  /* 160 */
        { if (yy_run_rule(160, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_413  /* 161 */
        { if (yy_run_rule(161, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_414  /* 162 */
        { if (yy_run_rule(162, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_PRIME  /* 163 */
        { if (yy_run_rule(163, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

left_fence
    : TK_left  /* 164 */
        { if (yy_run_rule(164, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bleft  /* 165 */
        { if (yy_run_rule(165, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_cleft  /* 166 */
        { if (yy_run_rule(166, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigl  /* 167 */
        { if (yy_run_rule(167, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_Bigl  /* 168 */
        { if (yy_run_rule(168, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_biggl  /* 169 */
        { if (yy_run_rule(169, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_458  /* 170 */
        { if (yy_run_rule(170, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | left_fence TK_SIZINGMARK  /* 312 */
        { if (yy_run_rule(312, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

right_fence
    : TK_right  /* 171 */
        { if (yy_run_rule(171, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bright  /* 172 */
        { if (yy_run_rule(172, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_cright  /* 173 */
        { if (yy_run_rule(173, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bigr  /* 174 */
        { if (yy_run_rule(174, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_Bigr  /* 175 */
        { if (yy_run_rule(175, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_biggr  /* 176 */
        { if (yy_run_rule(176, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_459  /* 177 */
        { if (yy_run_rule(177, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

wide_accent
    : TK_widehat  /* 178 */
        { if (yy_run_rule(178, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_widetriangle  /* 179 */
        { if (yy_run_rule(179, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

accent_base
    : group  /* 180 */
        { if (yy_run_rule(180, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | atom  /* 181 */
        { if (yy_run_rule(181, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    ;

accented
    : accent_base post_mark  /* 182 */
        { if (yy_run_rule(182, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$2); YYABORT; } }
    | accent accent_base  /* 183 */
        { if (yy_run_rule(183, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$2); YYABORT; } }
    ;

infix
    : TK_mid  /* 184 */
        { if (yy_run_rule(184, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_parallel  /* 185 */
        { if (yy_run_rule(185, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bmid  /* 186 */
        { if (yy_run_rule(186, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_bparallel  /* 187 */
        { if (yy_run_rule(187, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_cmid  /* 188 */
        { if (yy_run_rule(188, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_cparallel  /* 189 */
        { if (yy_run_rule(189, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_slash  /* 190 */
        { if (yy_run_rule(190, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_diag  /* 191 */
        { if (yy_run_rule(191, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_tdiag  /* 192 */
        { if (yy_run_rule(192, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_over  /* 193 */
        { if (yy_run_rule(193, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_dover  /* 194 */
        { if (yy_run_rule(194, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_tover  /* 195 */
        { if (yy_run_rule(195, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_above TK_NUMBER  /* 196 */
        { if (yy_run_rule(196, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_atop  /* 197 */
        { if (yy_run_rule(197, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_brace  /* 198 */
        { if (yy_run_rule(198, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_choose  /* 199 */
        { if (yy_run_rule(199, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_brack  /* 200 */
        { if (yy_run_rule(200, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

big_operator_expr
    : big_operator  /* 201 */
        { if (yy_run_rule(201, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); YYABORT; } }
    | big_operator TK_sb arg  /* 202 */
        { if (yy_run_rule(202, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); YYABORT; } }
    | big_operator TK_sb arg TK_sp arg  /* 203 */
        { if (yy_run_rule(203, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | big_operator TK_sp arg TK_sb arg  /* 204 */
        { if (yy_run_rule(204, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | big_operator limits TK_sb arg  /* 205 */
        { if (yy_run_rule(205, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); YYABORT; } }
    | big_operator limits TK_sb arg TK_sp arg  /* 206 */
        { if (yy_run_rule(206, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | big_operator limits TK_sp arg TK_sb arg  /* 207 */
        { if (yy_run_rule(207, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    ;

scripted
    : arg TK_atopwithdelims delimiter delimiter arg  /* 208 */
        { if (yy_run_rule(208, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$4); yy_free_value(&$5); YYABORT; } }
    | arg TK_overwithdelims delimiter delimiter arg  /* 209 */
        { if (yy_run_rule(209, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$4); yy_free_value(&$5); YYABORT; } }
    | arg TK_abovewithdelims delimiter delimiter TK_NUMBER arg  /* 210 */
        { if (yy_run_rule(210, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | TK_LEADSUB arg TK_sp arg  /* 211 */
        { if (yy_run_rule(211, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_LEADSUP arg TK_sb arg  /* 212 */
        { if (yy_run_rule(212, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_LEADSUB arg  /* 213 */
        { if (yy_run_rule(213, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_LEADSUP arg  /* 214 */
        { if (yy_run_rule(214, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | lead_limits TK_sb arg TK_sp arg  /* 215 */
        { if (yy_run_rule(215, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | lead_limits TK_sp arg TK_sb arg  /* 216 */
        { if (yy_run_rule(216, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | lead_limits TK_sb arg  /* 217 */
        { if (yy_run_rule(217, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$3); YYABORT; } }
    | lead_limits TK_sp arg  /* 218 */
        { if (yy_run_rule(218, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$3); YYABORT; } }
    | TK_operatorname group TK_sb arg TK_sp arg  /* 219 */
        { if (yy_run_rule(219, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | TK_operatorname group TK_sp arg TK_sb arg  /* 220 */
        { if (yy_run_rule(220, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | TK_operatorname group TK_sp arg  /* 221 */
        { if (yy_run_rule(221, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_operatorname group TK_sb arg  /* 222 */
        { if (yy_run_rule(222, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_operatornamewithlimits group TK_sp arg TK_sb arg  /* 223 */
        { if (yy_run_rule(223, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | TK_operatornamewithlimits group TK_sb arg TK_sp arg  /* 224 */
        { if (yy_run_rule(224, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | TK_operatornamewithlimits group TK_sp arg  /* 225 */
        { if (yy_run_rule(225, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_operatornamewithlimits group TK_sb arg  /* 226 */
        { if (yy_run_rule(226, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | arg TK_sp arg TK_sb arg  /* 227 */
        { if (yy_run_rule(227, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | arg TK_sb arg TK_sp arg  /* 228 */
        { if (yy_run_rule(228, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | arg TK_sb arg  /* 229 */
        { if (yy_run_rule(229, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); YYABORT; } }
    | arg TK_sp arg  /* 230 */
        { if (yy_run_rule(230, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); YYABORT; } }
    | arg limits TK_sb arg TK_sp arg  /* 231 */
        { if (yy_run_rule(231, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | arg limits TK_sp arg TK_sb arg  /* 232 */
        { if (yy_run_rule(232, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | arg limits TK_sb arg  /* 233 */
        { if (yy_run_rule(233, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); YYABORT; } }
    | arg limits TK_sp arg  /* 234 */
        { if (yy_run_rule(234, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); YYABORT; } }
    | TK_division arg  /* 235 */
        { if (yy_run_rule(235, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_division arg TK_sp arg  /* 236 */
        { if (yy_run_rule(236, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_division arg limits TK_sp arg  /* 237 */
        { if (yy_run_rule(237, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$5); YYABORT; } }
    | TK_rdivision arg  /* 238 */
        { if (yy_run_rule(238, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_rdivision arg TK_sb arg  /* 239 */
        { if (yy_run_rule(239, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_rdivision arg limits TK_sb arg  /* 240 */
        { if (yy_run_rule(240, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$5); YYABORT; } }
    | TK_angledivision arg  /* 320 */
        { if (yy_run_rule(320, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_cdivision arg TK_sp arg  /* 321 */
        { if (yy_run_rule(321, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_cdivision arg limits TK_sp arg  /* 322 */
        { if (yy_run_rule(322, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$5); YYABORT; } }
    | TK_crdivision arg TK_sb arg  /* 323 */
        { if (yy_run_rule(323, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_crdivision arg limits TK_sb arg  /* 324 */
        { if (yy_run_rule(324, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$5); YYABORT; } }
    | TK_mathord arg  /* 241 */
        { if (yy_run_rule(241, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_mathop arg  /* 242 */
        { if (yy_run_rule(242, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_mathbin arg  /* 243 */
        { if (yy_run_rule(243, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_mathrel arg  /* 244 */
        { if (yy_run_rule(244, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_mathopen arg  /* 245 */
        { if (yy_run_rule(245, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_mathclose arg  /* 246 */
        { if (yy_run_rule(246, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_mathpunct arg  /* 247 */
        { if (yy_run_rule(247, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_mathop arg limits TK_sp arg  /* 248 */
        { if (yy_run_rule(248, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$5); YYABORT; } }
    | TK_mathop arg limits TK_sb arg  /* 249 */
        { if (yy_run_rule(249, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$5); YYABORT; } }
    | TK_mathop arg limits TK_sb arg TK_sp arg  /* 250 */
        { if (yy_run_rule(250, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$5); yy_free_value(&$7); YYABORT; } }
    | TK_mathop arg limits TK_sp arg TK_sb arg  /* 251 */
        { if (yy_run_rule(251, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$5); yy_free_value(&$7); YYABORT; } }
    | TK_mathop arg TK_sp arg  /* 252 */
        { if (yy_run_rule(252, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_mathop arg TK_sb arg  /* 253 */
        { if (yy_run_rule(253, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_mathop arg TK_sb arg TK_sp arg  /* 254 */
        { if (yy_run_rule(254, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | TK_mathop arg TK_sp arg TK_sb arg  /* 255 */
        { if (yy_run_rule(255, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | long_arrow TK_sp arg TK_sb arg  /* 256 */
        { if (yy_run_rule(256, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | long_arrow TK_sb arg TK_sp arg  /* 257 */
        { if (yy_run_rule(257, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | long_arrow TK_sp arg  /* 258 */
        { if (yy_run_rule(258, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); YYABORT; } }
    | long_arrow TK_sb arg  /* 259 */
        { if (yy_run_rule(259, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$3); YYABORT; } }
    | long_arrow limits TK_sp arg TK_sb arg  /* 260 */
        { if (yy_run_rule(260, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | long_arrow limits TK_sb arg TK_sp arg  /* 261 */
        { if (yy_run_rule(261, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); yy_free_value(&$6); YYABORT; } }
    | long_arrow limits TK_sp arg  /* 262 */
        { if (yy_run_rule(262, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); YYABORT; } }
    | long_arrow limits TK_sb arg  /* 263 */
        { if (yy_run_rule(263, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$4); YYABORT; } }
    | TK_overbrace arg  /* 264 */
        { if (yy_run_rule(264, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_overbrace arg TK_sp arg  /* 265 */
        { if (yy_run_rule(265, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_underbrace arg  /* 266 */
        { if (yy_run_rule(266, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_underbrace arg TK_sb arg  /* 267 */
        { if (yy_run_rule(267, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | wide_accent arg  /* 268 */
        { if (yy_run_rule(268, &$$, &$1, YY_PASS_FIRST) < 0) { yy_free_value(&$1); yy_free_value(&$2); YYABORT; } }
    ;

marked_character
    : TK_SIGNMARK TK_MARKEDFORM  /* 304 */
        { if (yy_run_rule(304, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_CODEMARK TK_MARKEDFORM  /* 305 */
        { if (yy_run_rule(305, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_ALPHABETMARK TK_MARKEDFORM  /* 306 */
        { if (yy_run_rule(306, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    | TK_DBMARK TK_MARKEDFORM  /* 307 */
        { if (yy_run_rule(307, &$$, &$1, YY_NO_NODE) < 0) YYABORT; }
    ;

construct
    : TK_binom arg arg  /* 269 */
        { if (yy_run_rule(269, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    | TK_tbinom arg arg  /* 270 */
        { if (yy_run_rule(270, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    | TK_dbinom arg arg  /* 271 */
        { if (yy_run_rule(271, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    | TK_sqrt arg  /* 272 */
        { if (yy_run_rule(272, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_root row TK_of arg  /* 273 */
        { if (yy_run_rule(273, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_csqrt arg  /* 274 */
        { if (yy_run_rule(274, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_croot row TK_of arg  /* 275 */
        { if (yy_run_rule(275, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | left_fence delimiter arg right_fence delimiter  /* 276 */
        { if (yy_run_rule(276, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | left_fence TK_dot arg right_fence delimiter  /* 277 */
        { if (yy_run_rule(277, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$3); yy_free_value(&$5); YYABORT; } }
    | left_fence delimiter arg right_fence TK_dot  /* 278 */
        { if (yy_run_rule(278, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    | TK_cases group  /* 279 */
        { if (yy_run_rule(279, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_frac arg arg  /* 280 */
        { if (yy_run_rule(280, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    | TK_thickfrac arg arg  /* 281 */
        { if (yy_run_rule(281, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    | TK_dfrac arg arg  /* 282 */
        { if (yy_run_rule(282, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    | TK_tfrac arg arg  /* 283 */
        { if (yy_run_rule(283, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$3); YYABORT; } }
    | TK_overleftarrow arg  /* 284 */
        { if (yy_run_rule(284, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_overrightarrow arg  /* 285 */
        { if (yy_run_rule(285, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_overleftrightarrow arg  /* 286 */
        { if (yy_run_rule(286, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_underleftarrow arg  /* 287 */
        { if (yy_run_rule(287, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_underrightarrow arg  /* 288 */
        { if (yy_run_rule(288, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_underleftrightarrow arg  /* 289 */
        { if (yy_run_rule(289, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_overline arg  /* 290 */
        { if (yy_run_rule(290, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_overeq arg  /* 291 */
        { if (yy_run_rule(291, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_underline arg  /* 292 */
        { if (yy_run_rule(292, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_undereq arg  /* 293 */
        { if (yy_run_rule(293, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_overbracket arg  /* 294 */
        { if (yy_run_rule(294, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_underbracket arg  /* 295 */
        { if (yy_run_rule(295, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_overparen arg  /* 296 */
        { if (yy_run_rule(296, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_underparen arg  /* 297 */
        { if (yy_run_rule(297, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_buildrel arg TK_over arg  /* 298 */
        { if (yy_run_rule(298, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); yy_free_value(&$4); YYABORT; } }
    | TK_vphantom arg  /* 299 */
        { if (yy_run_rule(299, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_matrix group  /* 300 */
        { if (yy_run_rule(300, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_pmatrix group  /* 301 */
        { if (yy_run_rule(301, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_bordermatrix group  /* 302 */
        { if (yy_run_rule(302, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_widetilde arg  /* 309 */
        { if (yy_run_rule(309, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_stretchedhat arg  /* 310 */
        { if (yy_run_rule(310, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_boxed arg  /* 311 */
        { if (yy_run_rule(311, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_strike arg  /* 314 */
        { if (yy_run_rule(314, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    | TK_TEXONLYOPEN construct TK_TEXONLYCLOSE  /* 317 */
        { if (yy_run_rule(317, &$$, &$1, YY_NO_NODE) < 0) { yy_free_value(&$2); YYABORT; } }
    ;

%%

// The shape of each production for the code that builds trees: its length and which right-side values carry
// nodes (bit i for the (i+1)-th symbol).
const yy_rule_shape yy_rule_shapes[kYyRuleCount + 1] = {
    {0, 0},
    {2, 0x00},  // 1 document
    {3, 0x02},  // 2 document
    {3, 0x00},  // 3 document
    {1, 0x00},  // 4 doc_begin
    {1, 0x00},  // 5 doc_end
    {2, 0x00},  // 6 math
    {3, 0x02},  // 7 math
    {3, 0x00},  // 8 math
    {2, 0x00},  // 9 group
    {3, 0x02},  // 10 group
    {2, 0x02},  // 11 group
    {2, 0x02},  // 12 group
    {2, 0x02},  // 13 group
    {2, 0x02},  // 14 group
    {2, 0x02},  // 15 group
    {2, 0x02},  // 16 group
    {2, 0x02},  // 17 group
    {2, 0x02},  // 18 group
    {2, 0x02},  // 19 group
    {2, 0x02},  // 20 group
    {2, 0x02},  // 21 group
    {2, 0x02},  // 22 group
    {2, 0x02},  // 23 group
    {2, 0x02},  // 24 group
    {2, 0x02},  // 25 group
    {2, 0x02},  // 26 group
    {3, 0x00},  // 27 group
    {1, 0x00},  // 28 math_open
    {1, 0x00},  // 29 math_close
    {1, 0x00},  // 30 group_open
    {1, 0x00},  // 31 group_close
    {1, 0x01},  // 32 lines
    {2, 0x03},  // 33 lines
    {3, 0x07},  // 34 lines
    {1, 0x00},  // 35 line_breaks
    {2, 0x01},  // 36 line_breaks
    {1, 0x01},  // 37 row
    {2, 0x03},  // 38 row
    {1, 0x01},  // 39 item
    {1, 0x01},  // 40 item
    {1, 0x01},  // 41 item
    {1, 0x01},  // 42 item
    {1, 0x01},  // 43 item
    {1, 0x01},  // 44 item
    {1, 0x01},  // 45 item
    {1, 0x00},  // 46 item
    {1, 0x01},  // 47 item
    {1, 0x01},  // 48 item
    {1, 0x01},  // 49 item
    {1, 0x01},  // 50 item
    {1, 0x01},  // 51 item
    {1, 0x01},  // 52 arg
    {1, 0x01},  // 53 arg
    {1, 0x01},  // 54 arg
    {1, 0x01},  // 55 arg
    {1, 0x01},  // 56 arg
    {1, 0x01},  // 57 arg
    {1, 0x01},  // 58 arg
    {1, 0x00},  // 59 font_switch
    {1, 0x00},  // 60 font_switch
    {1, 0x00},  // 61 font_switch
    {1, 0x00},  // 62 font_switch
    {1, 0x00},  // 63 font_switch
    {1, 0x00},  // 64 font_switch
    {1, 0x00},  // 65 font_switch
    {1, 0x00},  // 66 atom
    {1, 0x00},  // 67 atom
    {1, 0x00},  // 68 atom
    {1, 0x00},  // 69 atom
    {1, 0x00},  // 70 atom
    {1, 0x00},  // 71 atom
    {1, 0x00},  // 72 atom
    {1, 0x00},  // 73 atom
    {1, 0x00},  // 74 space
    {1, 0x00},  // 75 space
    {1, 0x00},  // 76 space
    {1, 0x00},  // 77 space
    {1, 0x00},  // 78 space
    {1, 0x00},  // 79 space
    {1, 0x00},  // 80 space
    {1, 0x00},  // 81 space
    {1, 0x00},  // 82 space
    {1, 0x00},  // 83 long_arrow
    {1, 0x00},  // 84 long_arrow
    {1, 0x00},  // 85 long_arrow
    {1, 0x00},  // 86 big_operator
    {1, 0x00},  // 87 big_operator
    {1, 0x00},  // 88 big_operator
    {1, 0x00},  // 89 big_operator
    {1, 0x00},  // 90 big_operator
    {1, 0x00},  // 91 big_operator
    {1, 0x00},  // 92 big_operator
    {1, 0x00},  // 93 big_operator
    {1, 0x00},  // 94 big_operator
    {1, 0x00},  // 95 big_operator
    {1, 0x00},  // 96 big_operator
    {1, 0x00},  // 97 big_operator
    {1, 0x00},  // 98 big_operator
    {1, 0x00},  // 99 big_operator
    {1, 0x00},  // 100 big_operator
    {1, 0x00},  // 101 big_operator
    {1, 0x00},  // 102 big_operator
    {1, 0x00},  // 103 big_operator
    {1, 0x00},  // 104 big_operator
    {1, 0x00},  // 105 big_operator
    {1, 0x00},  // 106 big_operator
    {1, 0x00},  // 107 big_operator
    {1, 0x00},  // 108 big_operator
    {1, 0x00},  // 109 big_operator
    {2, 0x02},  // 110 sized_delimiter
    {2, 0x02},  // 111 sized_delimiter
    {2, 0x02},  // 112 sized_delimiter
    {2, 0x02},  // 113 sized_delimiter
    {2, 0x02},  // 114 sized_delimiter
    {2, 0x02},  // 115 sized_delimiter
    {2, 0x02},  // 116 sized_delimiter
    {2, 0x02},  // 117 sized_delimiter
    {1, 0x00},  // 118 delimiter
    {1, 0x00},  // 119 delimiter
    {1, 0x00},  // 120 delimiter
    {1, 0x00},  // 121 delimiter
    {1, 0x00},  // 122 delimiter
    {1, 0x00},  // 123 delimiter
    {1, 0x00},  // 124 delimiter
    {1, 0x00},  // 125 delimiter
    {1, 0x00},  // 126 delimiter
    {1, 0x00},  // 127 delimiter
    {1, 0x00},  // 128 delimiter
    {1, 0x00},  // 129 delimiter
    {1, 0x00},  // 130 delimiter
    {1, 0x00},  // 131 delimiter
    {1, 0x00},  // 132 delimiter
    {1, 0x00},  // 133 delimiter
    {1, 0x00},  // 134 delimiter
    {1, 0x00},  // 135 delimiter
    {1, 0x00},  // 136 align_item
    {1, 0x00},  // 137 align_item
    {1, 0x00},  // 138 lead_limits
    {1, 0x00},  // 139 lead_limits
    {1, 0x00},  // 140 limits
    {1, 0x00},  // 141 limits
    {1, 0x00},  // 142 accent
    {1, 0x00},  // 143 accent
    {1, 0x00},  // 144 accent
    {1, 0x00},  // 145 accent
    {1, 0x00},  // 146 accent
    {1, 0x00},  // 147 accent
    {1, 0x00},  // 148 accent
    {1, 0x00},  // 149 accent
    {1, 0x00},  // 150 accent
    {1, 0x00},  // 151 accent
    {1, 0x00},  // 152 accent
    {1, 0x00},  // 153 accent
    {1, 0x00},  // 154 accent
    {1, 0x00},  // 155 accent
    {1, 0x00},  // 156 post_mark
    {1, 0x00},  // 157 post_mark
    {1, 0x00},  // 158 post_mark
    {1, 0x00},  // 159 post_mark
    {1, 0x00},  // 160 post_mark
    {1, 0x00},  // 161 post_mark
    {1, 0x00},  // 162 post_mark
    {1, 0x00},  // 163 post_mark
    {1, 0x00},  // 164 left_fence
    {1, 0x00},  // 165 left_fence
    {1, 0x00},  // 166 left_fence
    {1, 0x00},  // 167 left_fence
    {1, 0x00},  // 168 left_fence
    {1, 0x00},  // 169 left_fence
    {1, 0x00},  // 170 left_fence
    {1, 0x00},  // 171 right_fence
    {1, 0x00},  // 172 right_fence
    {1, 0x00},  // 173 right_fence
    {1, 0x00},  // 174 right_fence
    {1, 0x00},  // 175 right_fence
    {1, 0x00},  // 176 right_fence
    {1, 0x00},  // 177 right_fence
    {1, 0x00},  // 178 wide_accent
    {1, 0x00},  // 179 wide_accent
    {1, 0x01},  // 180 accent_base
    {1, 0x01},  // 181 accent_base
    {2, 0x03},  // 182 accented
    {2, 0x03},  // 183 accented
    {1, 0x00},  // 184 infix
    {1, 0x00},  // 185 infix
    {1, 0x00},  // 186 infix
    {1, 0x00},  // 187 infix
    {1, 0x00},  // 188 infix
    {1, 0x00},  // 189 infix
    {1, 0x00},  // 190 infix
    {1, 0x00},  // 191 infix
    {1, 0x00},  // 192 infix
    {1, 0x00},  // 193 infix
    {1, 0x00},  // 194 infix
    {1, 0x00},  // 195 infix
    {2, 0x00},  // 196 infix
    {1, 0x00},  // 197 infix
    {1, 0x00},  // 198 infix
    {1, 0x00},  // 199 infix
    {1, 0x00},  // 200 infix
    {1, 0x01},  // 201 big_operator_expr
    {3, 0x05},  // 202 big_operator_expr
    {5, 0x15},  // 203 big_operator_expr
    {5, 0x15},  // 204 big_operator_expr
    {4, 0x09},  // 205 big_operator_expr
    {6, 0x29},  // 206 big_operator_expr
    {6, 0x29},  // 207 big_operator_expr
    {5, 0x1d},  // 208 scripted
    {5, 0x1d},  // 209 scripted
    {6, 0x2d},  // 210 scripted
    {4, 0x0a},  // 211 scripted
    {4, 0x0a},  // 212 scripted
    {2, 0x02},  // 213 scripted
    {2, 0x02},  // 214 scripted
    {5, 0x14},  // 215 scripted
    {5, 0x14},  // 216 scripted
    {3, 0x04},  // 217 scripted
    {3, 0x04},  // 218 scripted
    {6, 0x2a},  // 219 scripted
    {6, 0x2a},  // 220 scripted
    {4, 0x0a},  // 221 scripted
    {4, 0x0a},  // 222 scripted
    {6, 0x2a},  // 223 scripted
    {6, 0x2a},  // 224 scripted
    {4, 0x0a},  // 225 scripted
    {4, 0x0a},  // 226 scripted
    {5, 0x15},  // 227 scripted
    {5, 0x15},  // 228 scripted
    {3, 0x05},  // 229 scripted
    {3, 0x05},  // 230 scripted
    {6, 0x29},  // 231 scripted
    {6, 0x29},  // 232 scripted
    {4, 0x09},  // 233 scripted
    {4, 0x09},  // 234 scripted
    {2, 0x02},  // 235 scripted
    {4, 0x0a},  // 236 scripted
    {5, 0x12},  // 237 scripted
    {2, 0x02},  // 238 scripted
    {4, 0x0a},  // 239 scripted
    {5, 0x12},  // 240 scripted
    {2, 0x02},  // 241 scripted
    {2, 0x02},  // 242 scripted
    {2, 0x02},  // 243 scripted
    {2, 0x02},  // 244 scripted
    {2, 0x02},  // 245 scripted
    {2, 0x02},  // 246 scripted
    {2, 0x02},  // 247 scripted
    {5, 0x12},  // 248 scripted
    {5, 0x12},  // 249 scripted
    {7, 0x52},  // 250 scripted
    {7, 0x52},  // 251 scripted
    {4, 0x0a},  // 252 scripted
    {4, 0x0a},  // 253 scripted
    {6, 0x2a},  // 254 scripted
    {6, 0x2a},  // 255 scripted
    {5, 0x15},  // 256 scripted
    {5, 0x15},  // 257 scripted
    {3, 0x05},  // 258 scripted
    {3, 0x05},  // 259 scripted
    {6, 0x29},  // 260 scripted
    {6, 0x29},  // 261 scripted
    {4, 0x09},  // 262 scripted
    {4, 0x09},  // 263 scripted
    {2, 0x02},  // 264 scripted
    {4, 0x0a},  // 265 scripted
    {2, 0x02},  // 266 scripted
    {4, 0x0a},  // 267 scripted
    {2, 0x03},  // 268 scripted
    {3, 0x06},  // 269 construct
    {3, 0x06},  // 270 construct
    {3, 0x06},  // 271 construct
    {2, 0x02},  // 272 construct
    {4, 0x0a},  // 273 construct
    {2, 0x02},  // 274 construct
    {4, 0x0a},  // 275 construct
    {5, 0x16},  // 276 construct
    {5, 0x14},  // 277 construct
    {5, 0x06},  // 278 construct
    {2, 0x02},  // 279 construct
    {3, 0x06},  // 280 construct
    {3, 0x06},  // 281 construct
    {3, 0x06},  // 282 construct
    {3, 0x06},  // 283 construct
    {2, 0x02},  // 284 construct
    {2, 0x02},  // 285 construct
    {2, 0x02},  // 286 construct
    {2, 0x02},  // 287 construct
    {2, 0x02},  // 288 construct
    {2, 0x02},  // 289 construct
    {2, 0x02},  // 290 construct
    {2, 0x02},  // 291 construct
    {2, 0x02},  // 292 construct
    {2, 0x02},  // 293 construct
    {2, 0x02},  // 294 construct
    {2, 0x02},  // 295 construct
    {2, 0x02},  // 296 construct
    {2, 0x02},  // 297 construct
    {4, 0x0a},  // 298 construct
    {2, 0x02},  // 299 construct
    {2, 0x02},  // 300 construct
    {2, 0x02},  // 301 construct
    {2, 0x02},  // 302 construct
    {1, 0x01},  // 303 atom
    {2, 0x00},  // 304 marked_character
    {2, 0x00},  // 305 marked_character
    {2, 0x00},  // 306 marked_character
    {2, 0x00},  // 307 marked_character
    {1, 0x00},  // 308 accent
    {2, 0x02},  // 309 construct
    {2, 0x02},  // 310 construct
    {2, 0x02},  // 311 construct
    {2, 0x00},  // 312 left_fence
    {2, 0x01},  // 313 space
    {2, 0x02},  // 314 construct
    {3, 0x04},  // 315 group
    {3, 0x02},  // 316 group
    {3, 0x02},  // 317 construct
    {2, 0x02},  // 318 arg
    {2, 0x02},  // 319 long_arrow
    {2, 0x02},  // 320 scripted
    {4, 0x0a},  // 321 scripted
    {5, 0x12},  // 322 scripted
    {4, 0x0a},  // 323 scripted
    {5, 0x12},  // 324 scripted
};
