/*
 * Serves the fixed data that equation layout reads: symbol rows, character classes, gaps, script
 * weights, arrowheads, function names, and the defaults for sizes, styles, spacings and fonts. A
 * character or symbol first yields a spacing class, and two neighbouring classes, left one first,
 * then yield a gap. The plain tables are compile-time constants, while the function index,
 * arrowheads and script weights are built once on first use, which the constructor brings forward.
 * Apart from GetFunction, the accessors that take an index check it and answer an out-of-range one
 * with a fixed fallback.
 */
#include "model/ceqn_table.h"

#include "model/startup_tables.h"
#include "model/symbol_codes.h"

namespace {

// Fills one symbol row and takes its code from symbol_codes by id, so Row(7, 4, 9, "\\Delta")
// becomes id 7, slot 4, class 9 and Code(7). GetSymbol uses the id as the array index and nothing
// compares the two, so a row must stand at the position its id names. Inserting a row in the
// middle would shift every later symbol away from its id; new symbols belong at the end, together
// with a larger kSymbolCount.
constexpr ceqn_symbol Row(uint32_t id, uint32_t slot, uint32_t spacingClass, const char* name) {
    return ceqn_symbol{id, slot, spacingClass, symbol_codes::Code(id), 0, name};
}

// The symbol table, in id order: name, font slot and spacing class; the code comes from the fonts' layout.
constexpr ceqn_symbol kSymbols[ceqn_table::kSymbolCount] = {
    Row(0, 4, 9, "\\Alpha"),
    Row(1, 10, 0, "\\Bbbk"),
    Row(2, 4, 9, "\\Beta"),
    Row(3, 8, 4, "\\Bumpeq"),
    Row(4, 6, 3, "\\Cap"),
    Row(5, 4, 9, "\\Chi"),
    Row(6, 6, 3, "\\Cup"),
    Row(7, 4, 9, "\\Delta"),
    Row(8, 10, 0, "\\Diamond"),
    Row(9, 5, 4, "\\Downarrow"),
    Row(10, 4, 9, "\\Epsilon"),
    Row(11, 4, 9, "\\Eta"),
    Row(12, 10, 0, "\\Finv"),
    Row(13, 10, 0, "\\Game"),
    Row(14, 4, 9, "\\Gamma"),
    Row(15, 10, 0, "\\Im"),
    Row(16, 4, 9, "\\Iota"),
    Row(17, 8, 4, "\\Join"),
    Row(18, 4, 9, "\\Kappa"),
    Row(19, 4, 9, "\\Lambda"),
    Row(20, 5, 4, "\\Leftarrow"),
    Row(21, 5, 4, "\\Leftrightarrow"),
    Row(22, 5, 4, "\\Lleftarrow"),
    Row(23, 5, 4, "\\Longleftarrow"),
    Row(24, 5, 4, "\\Longleftrightarrow"),
    Row(25, 5, 4, "\\Longrightarrow"),
    Row(26, 5, 4, "\\Lsh"),
    Row(27, 4, 9, "\\Mu"),
    Row(28, 4, 9, "\\Nu"),
    Row(29, 4, 9, "\\Omega"),
    Row(30, 4, 9, "\\Omicron"),
    Row(31, 10, 0, "\\P"),
    Row(32, 4, 9, "\\Phi"),
    Row(33, 4, 9, "\\Pi"),
    Row(34, 4, 9, "\\Psi"),
    Row(35, 10, 0, "\\Re"),
    Row(36, 4, 9, "\\Rho"),
    Row(37, 5, 4, "\\Rightarrow"),
    Row(38, 5, 4, "\\Rrightarrow"),
    Row(39, 5, 4, "\\Rsh"),
    Row(40, 10, 0, "\\S"),
    Row(41, 4, 9, "\\Sigma"),
    Row(42, 8, 4, "\\Subset"),
    Row(43, 8, 4, "\\Supset"),
    Row(44, 4, 9, "\\Tau"),
    Row(45, 4, 9, "\\Theta"),
    Row(46, 5, 4, "\\Uparrow"),
    Row(47, 5, 4, "\\Updownarrow"),
    Row(48, 4, 9, "\\Upsilon"),
    Row(49, 8, 4, "\\Vdash"),
    Row(50, 10, 0, "\\Vert"),
    Row(51, 8, 4, "\\VDash"),
    Row(52, 4, 9, "\\Xi"),
    Row(53, 4, 9, "\\Zeta"),
    Row(54, 10, 0, "\\acute"),
    Row(55, 10, 0, "\\afrown"),
    Row(56, 10, 0, "\\aleph"),
    Row(57, 4, 9, "\\alpha"),
    Row(58, 6, 3, "\\amalg"),
    Row(59, 11, 0, "\\angle"),
    Row(60, 8, 4, "\\approx"),
    Row(61, 8, 4, "\\approxeq"),
    Row(62, 10, 0, "\\asmile"),
    Row(63, 6, 3, "\\ast"),
    Row(64, 8, 4, "\\asymp"),
    Row(65, 8, 4, "\\backapprox"),
    Row(66, 6, 4, "\\backepsilon"),
    Row(67, 8, 4, "\\backsim"),
    Row(68, 8, 4, "\\backsimeq"),
    Row(69, 6, 4, "\\backsimeqq"),
    Row(70, 7, 0, "\\backslash"),
    Row(71, 10, 0, "\\bar"),
    Row(72, 6, 3, "\\barwedge"),
    Row(73, 9, 0, "\\bbracketleftbt"),
    Row(74, 9, 0, "\\bbracketleftex"),
    Row(75, 9, 0, "\\bbracketlefttp"),
    Row(76, 9, 0, "\\bbracketrightbt"),
    Row(77, 9, 0, "\\bbracketrightex"),
    Row(78, 9, 0, "\\bbracketrighttp"),
    Row(79, 10, 0, "\\bdots"),
    Row(80, 6, 4, "\\because"),
    Row(81, 4, 9, "\\beta"),
    Row(82, 10, 0, "\\beth"),
    Row(83, 8, 4, "\\between"),
    Row(84, 9, 0, "\\bigcap"),
    Row(85, 6, 3, "\\bigcirc"),
    Row(86, 9, 0, "\\bigcup"),
    Row(87, 9, 0, "\\bigodot"),
    Row(88, 9, 0, "\\bigoplus"),
    Row(89, 9, 0, "\\bigotimes"),
    Row(90, 9, 0, "\\bigsqcup"),
    Row(91, 10, 0, "\\bigstar"),
    Row(92, 6, 3, "\\bigtriangledown"),
    Row(93, 6, 3, "\\bigtriangleup"),
    Row(94, 9, 0, "\\biguplus"),
    Row(95, 9, 0, "\\bigvee"),
    Row(96, 9, 0, "\\bigwedge"),
    Row(97, 10, 0, "\\blacklozenge"),
    Row(98, 10, 0, "\\blacksquare"),
    Row(99, 10, 0, "\\blacktriangle"),
    Row(100, 10, 0, "\\blacktriangledown"),
    Row(101, 6, 4, "\\blacktriangleleft"),
    Row(102, 6, 4, "\\blacktriangleright"),
    Row(103, 10, 4, "\\bot"),
    Row(104, 8, 4, "\\bowtie"),
    Row(105, 10, 0, "\\box"),
    Row(106, 6, 3, "\\boxdot"),
    Row(107, 6, 3, "\\boxminus"),
    Row(108, 6, 3, "\\boxplus"),
    Row(109, 6, 3, "\\boxtimes"),
    Row(110, 10, 0, "\\bprime"),
    Row(111, 9, 0, "\\braceleftbt"),
    Row(112, 9, 0, "\\braceleftex"),
    Row(113, 9, 0, "\\braceleftmid"),
    Row(114, 9, 0, "\\bracelefttp"),
    Row(115, 9, 0, "\\bracerightbt"),
    Row(116, 9, 0, "\\bracerightex"),
    Row(117, 9, 0, "\\bracerightmid"),
    Row(118, 9, 0, "\\bracerighttp"),
    Row(119, 9, 0, "\\bracketleftbt"),
    Row(120, 9, 0, "\\bracketleftex"),
    Row(121, 9, 0, "\\bracketlefttp"),
    Row(122, 9, 0, "\\bracketrightbt"),
    Row(123, 9, 0, "\\bracketrightex"),
    Row(124, 9, 0, "\\bracketrighttp"),
    Row(125, 10, 0, "\\breve"),
    Row(126, 6, 3, "\\bullet"),
    Row(127, 8, 4, "\\bumpeq"),
    Row(128, 6, 3, "\\cap"),
    Row(129, 6, 3, "\\cdot"),
    Row(130, 10, 0, "\\cdots"),
    Row(131, 6, 3, "\\centerdot"),
    Row(132, 10, 0, "\\check"),
    Row(133, 4, 9, "\\chi"),
    Row(134, 6, 3, "\\circ"),
    Row(135, 8, 4, "\\circeq"),
    Row(136, 5, 4, "\\circlearrowleft"),
    Row(137, 5, 4, "\\circlearrowright"),
    Row(138, 10, 0, "\\circledS"),
    Row(139, 6, 3, "\\circledast"),
    Row(140, 6, 3, "\\circledcirc"),
    Row(141, 6, 3, "\\circleddash"),
    Row(142, 10, 0, "\\clubsuit"),
    Row(143, 10, 0, "\\complement"),
    Row(144, 8, 4, "\\cong"),
    Row(145, 9, 0, "\\coprod"),
    Row(146, 7, 0, "\\cross"),
    Row(147, 6, 3, "\\cup"),
    Row(148, 8, 4, "\\curlyeqprec"),
    Row(149, 8, 4, "\\curlyeqsucc"),
    Row(150, 6, 3, "\\curlyvee"),
    Row(151, 6, 3, "\\curlywedge"),
    Row(152, 5, 4, "\\curvearrowleft"),
    Row(153, 5, 4, "\\curvearrowright"),
    Row(154, 10, 0, "\\dag"),
    Row(155, 6, 3, "\\dagger"),
    Row(156, 10, 0, "\\daleth"),
    Row(157, 8, 4, "\\dashv"),
    Row(158, 10, 0, "\\ddag"),
    Row(159, 6, 3, "\\ddagger"),
    Row(160, 10, 0, "\\dddot"),
    Row(161, 10, 0, "\\ddot"),
    Row(162, 10, 0, "\\ddots"),
    Row(163, 4, 9, "\\delta"),
    Row(164, 10, 0, "\\diagdown"),
    Row(165, 10, 0, "\\diagup"),
    Row(166, 6, 3, "\\diamond"),
    Row(167, 10, 0, "\\diamondsuit"),
    Row(168, 10, 0, "\\digamma"),
    Row(169, 6, 3, "\\div"),
    Row(170, 6, 3, "\\divideontimes"),
    Row(171, 10, 0, "\\dot"),
    Row(172, 8, 4, "\\doteq"),
    Row(173, 8, 4, "\\doteqdot"),
    Row(174, 6, 3, "\\dotplus"),
    Row(175, 6, 3, "\\doublebarwedge"),
    Row(176, 10, 0, "\\doubleprime"),
    Row(177, 5, 4, "\\downarrow"),
    Row(178, 5, 4, "\\downdownarrows"),
    Row(179, 5, 4, "\\downharpoonleft"),
    Row(180, 5, 4, "\\downharpoonright"),
    Row(181, 10, 0, "\\ell"),
    Row(182, 10, 0, "\\emptyset"),
    Row(183, 4, 9, "\\epsilon"),
    Row(184, 8, 4, "\\eqcirc"),
    Row(185, 8, 4, "\\eqslantgtr"),
    Row(186, 8, 4, "\\eqslantless"),
    Row(187, 3, 4, "\\equal"),
    Row(188, 8, 4, "\\equiv"),
    Row(189, 4, 9, "\\eta"),
    Row(190, 10, 0, "\\eth"),
    Row(191, 10, 0, "\\euro"),
    Row(192, 10, 0, "\\exists"),
    Row(193, 8, 4, "\\fallingdotseq"),
    Row(194, 10, 0, "\\flat"),
    Row(195, 10, 0, "\\forall"),
    Row(196, 8, 4, "\\frown"),
    Row(197, 4, 9, "\\gamma"),
    Row(198, 8, 4, "\\geq"),
    Row(199, 8, 4, "\\geqq"),
    Row(200, 8, 4, "\\geqslant"),
    Row(201, 5, 4, "\\gets"),
    Row(202, 8, 4, "\\gg"),
    Row(203, 8, 4, "\\ggg"),
    Row(204, 10, 0, "\\gimel"),
    Row(205, 7, 4, "\\gnapprox"),
    Row(206, 7, 4, "\\gneq"),
    Row(207, 7, 4, "\\gneqq"),
    Row(208, 7, 4, "\\gnsim"),
    Row(209, 10, 0, "\\grave"),
    Row(210, 8, 4, "\\gtrapprox"),
    Row(211, 8, 4, "\\gtrdot"),
    Row(212, 8, 4, "\\gtreqless"),
    Row(213, 8, 4, "\\gtreqqless"),
    Row(214, 8, 4, "\\gtrless"),
    Row(215, 8, 4, "\\gtrsim"),
    Row(216, 7, 4, "\\gvertneqq"),
    Row(217, 10, 0, "\\hat"),
    Row(218, 10, 0, "\\hbar"),
    Row(219, 10, 0, "\\heartsuit"),
    Row(220, 5, 4, "\\hookleftarrow"),
    Row(221, 5, 4, "\\hookrightarrow"),
    Row(222, 10, 0, "\\hslash"),
    Row(223, 9, 0, "\\iiint"),
    Row(224, 9, 0, "\\iint"),
    Row(225, 10, 0, "\\imath"),
    Row(226, 8, 4, "\\in"),
    Row(227, 10, 0, "\\infty"),
    Row(228, 9, 0, "\\int"),
    Row(229, 9, 0, "\\integralbt"),
    Row(230, 9, 0, "\\integralex"),
    Row(231, 9, 0, "\\integraltp"),
    Row(232, 6, 3, "\\intercal"),
    Row(233, 4, 9, "\\iota"),
    Row(234, 11, 4, "\\japanfour"),
    Row(235, 11, 4, "\\japanone"),
    Row(236, 11, 4, "\\japanthree"),
    Row(237, 11, 4, "\\japantwo"),
    Row(238, 10, 0, "\\jmath"),
    Row(239, 4, 9, "\\kappa"),
    Row(240, 4, 9, "\\lambda"),
    Row(241, 9, 3, "\\langle"),
    Row(242, 12, 0, "\\lbbracket"),
    Row(243, 12, 0, "\\lbrace"),
    Row(244, 12, 0, "\\lbracket"),
    Row(245, 12, 0, "\\lceil"),
    Row(246, 10, 0, "\\ldots"),
    Row(247, 5, 4, "\\leadsto"),
    Row(248, 5, 4, "\\leftarrow"),
    Row(249, 5, 4, "\\leftharpoondown"),
    Row(250, 5, 4, "\\leftharpoonup"),
    Row(251, 5, 4, "\\leftleftarrows"),
    Row(252, 5, 4, "\\leftrightarrow"),
    Row(253, 5, 4, "\\leftrightarrows"),
    Row(254, 5, 4, "\\leftrightharpoons"),
    Row(255, 5, 4, "\\leftrightsquigarrow"),
    Row(256, 6, 3, "\\leftthreetimes"),
    Row(257, 8, 4, "\\leq"),
    Row(258, 8, 4, "\\leqq"),
    Row(259, 8, 4, "\\leqslant"),
    Row(260, 8, 4, "\\lessapprox"),
    Row(261, 8, 4, "\\lessdot"),
    Row(262, 8, 4, "\\lesseqgtr"),
    Row(263, 8, 4, "\\lesseqqgtr"),
    Row(264, 8, 4, "\\lessgtr"),
    Row(265, 8, 4, "\\lesssim"),
    Row(266, 12, 0, "\\lfloor"),
    Row(267, 10, 0, "\\lharpoonup"),
    Row(268, 6, 3, "\\lhd"),
    Row(269, 8, 4, "\\ll"),
    Row(270, 8, 4, "\\lll"),
    Row(271, 7, 4, "\\lnapprox"),
    Row(272, 7, 4, "\\lneq"),
    Row(273, 7, 4, "\\lneqq"),
    Row(274, 7, 4, "\\lnsim"),
    Row(275, 5, 4, "\\longleftarrow"),
    Row(276, 5, 4, "\\longleftrightarrow"),
    Row(277, 5, 4, "\\longmapsto"),
    Row(278, 5, 4, "\\longrightarrow"),
    Row(279, 5, 4, "\\looparrowleft"),
    Row(280, 5, 4, "\\looparrowright"),
    Row(281, 10, 0, "\\lozenge"),
    Row(282, 12, 0, "\\lparen"),
    Row(283, 10, 0, "\\lrvec"),
    Row(284, 6, 3, "\\ltimes"),
    Row(285, 7, 4, "\\lvertneqq"),
    Row(286, 5, 4, "\\mapsto"),
    Row(287, 10, 0, "\\measuredangle"),
    Row(288, 10, 0, "\\mho"),
    Row(289, 8, 4, "\\mid"),
    Row(290, 7, 0, "\\midbar"),
    Row(291, 3, 3, "\\minus"),
    Row(292, 8, 4, "\\models"),
    Row(293, 6, 3, "\\mp"),
    Row(294, 4, 9, "\\mu"),
    Row(295, 5, 4, "\\multimap"),
    Row(296, 5, 4, "\\nLeftarrow"),
    Row(297, 5, 4, "\\nLeftrightarrow"),
    Row(298, 5, 4, "\\nRightarrow"),
    Row(299, 7, 4, "\\nVDash"),
    Row(300, 7, 4, "\\nVdash"),
    Row(301, 10, 0, "\\nabla"),
    Row(302, 10, 0, "\\natural"),
    Row(303, 7, 4, "\\ncong"),
    Row(304, 7, 4, "\\ne"),
    Row(305, 5, 4, "\\nearrow"),
    Row(306, 10, 0, "\\neg"),
    Row(307, 10, 0, "\\nexists"),
    Row(308, 7, 4, "\\ngeq"),
    Row(309, 7, 4, "\\ngeqq"),
    Row(310, 7, 4, "\\ngeqslant"),
    Row(311, 7, 4, "\\ngtr"),
    Row(312, 8, 4, "\\ni"),
    Row(313, 5, 4, "\\nleftarrow"),
    Row(314, 5, 4, "\\nleftrightarrow"),
    Row(315, 7, 4, "\\nleq"),
    Row(316, 7, 4, "\\nleqq"),
    Row(317, 7, 4, "\\nleqslant"),
    Row(318, 7, 4, "\\nless"),
    Row(319, 7, 4, "\\nmid"),
    Row(320, 7, 0, "\\not"),
    Row(321, 7, 4, "\\notin"),
    Row(322, 7, 4, "\\nparallel"),
    Row(323, 7, 4, "\\nprec"),
    Row(324, 7, 4, "\\npreceq"),
    Row(325, 5, 4, "\\nrightarrow"),
    Row(326, 7, 4, "\\nshortmid"),
    Row(327, 7, 4, "\\nshortparallel"),
    Row(328, 7, 4, "\\nsim"),
    Row(329, 7, 4, "\\nsubseteq"),
    Row(330, 7, 4, "\\nsubseteqq"),
    Row(331, 7, 4, "\\nsucc"),
    Row(332, 7, 4, "\\nsucceq"),
    Row(333, 7, 4, "\\nsupseteq"),
    Row(334, 7, 4, "\\nsupseteqq"),
    Row(335, 7, 4, "\\ntriangleleft"),
    Row(336, 7, 4, "\\ntrianglelefteq"),
    Row(337, 7, 4, "\\ntriangleright"),
    Row(338, 7, 4, "\\ntrianglerighteq"),
    Row(339, 4, 9, "\\nu"),
    Row(340, 7, 4, "\\nvDash"),
    Row(341, 7, 4, "\\nvdash"),
    Row(342, 5, 4, "\\nwarrow"),
    Row(343, 6, 3, "\\odot"),
    Row(344, 9, 0, "\\oiiint"),
    Row(345, 9, 0, "\\oiint"),
    Row(346, 9, 0, "\\oint"),
    Row(347, 4, 9, "\\omega"),
    Row(348, 4, 9, "\\omicron"),
    Row(349, 6, 3, "\\ominus"),
    Row(350, 6, 3, "\\oplus"),
    Row(351, 6, 3, "\\oslash"),
    Row(352, 6, 3, "\\otimes"),
    Row(353, 12, 0, "\\overbrace"),
    Row(354, 9, 0, "\\overbracebt"),
    Row(355, 9, 0, "\\overbraceex"),
    Row(356, 9, 0, "\\overbracemid"),
    Row(357, 9, 0, "\\overbracetp"),
    Row(358, 12, 0, "\\overbracket"),
    Row(359, 9, 0, "\\overbracketbt"),
    Row(360, 9, 0, "\\overbracketex"),
    Row(361, 9, 0, "\\overbrackettp"),
    Row(362, 12, 0, "\\overparen"),
    Row(363, 9, 0, "\\overparenbt"),
    Row(364, 9, 0, "\\overparenex"),
    Row(365, 9, 0, "\\overparentp"),
    Row(366, 8, 4, "\\parallel"),
    Row(367, 9, 0, "\\parenleftbt"),
    Row(368, 9, 0, "\\parenleftex"),
    Row(369, 9, 0, "\\parenlefttp"),
    Row(370, 9, 0, "\\parenrightbt"),
    Row(371, 9, 0, "\\parenrightex"),
    Row(372, 9, 0, "\\parenrighttp"),
    Row(373, 10, 0, "\\partial"),
    Row(374, 8, 4, "\\perp"),
    Row(375, 4, 9, "\\phi"),
    Row(376, 4, 9, "\\pi"),
    Row(377, 8, 4, "\\pitchfork"),
    Row(378, 3, 3, "\\plus"),
    Row(379, 6, 3, "\\pm"),
    Row(380, 8, 4, "\\prec"),
    Row(381, 8, 4, "\\precapprox"),
    Row(382, 8, 4, "\\preccurlyeq"),
    Row(383, 8, 4, "\\preceq"),
    Row(384, 7, 4, "\\precnapprox"),
    Row(385, 7, 4, "\\precneqq"),
    Row(386, 7, 4, "\\precnsim"),
    Row(387, 8, 4, "\\precsim"),
    Row(388, 10, 0, "\\prime"),
    Row(389, 9, 0, "\\prod"),
    Row(390, 8, 4, "\\propto"),
    Row(391, 4, 9, "\\psi"),
    Row(392, 9, 3, "\\rangle"),
    Row(393, 12, 0, "\\rbbracket"),
    Row(394, 12, 0, "\\rbrace"),
    Row(395, 12, 0, "\\rbracket"),
    Row(396, 12, 0, "\\rceil"),
    Row(397, 12, 0, "\\rfloor"),
    Row(398, 10, 0, "\\rharpoonup"),
    Row(399, 6, 3, "\\rhd"),
    Row(400, 4, 9, "\\rho"),
    Row(401, 5, 4, "\\rightarrow"),
    Row(402, 5, 4, "\\rightharpoondown"),
    Row(403, 5, 4, "\\rightharpoonup"),
    Row(404, 5, 4, "\\rightleftarrows"),
    Row(405, 5, 4, "\\rightleftharpoons"),
    Row(406, 5, 4, "\\rightrightarrows"),
    Row(407, 5, 4, "\\rightsquigarrow"),
    Row(408, 6, 3, "\\rightthreetimes"),
    Row(409, 8, 4, "\\risingdotseq"),
    Row(410, 12, 0, "\\rparen"),
    Row(411, 6, 3, "\\rtimes"),
    Row(412, 10, 0, "\\rvec"),
    Row(413, 5, 4, "\\searrow"),
    Row(414, 6, 3, "\\setminus"),
    Row(415, 10, 0, "\\sharp"),
    Row(416, 8, 4, "\\shortmid"),
    Row(417, 8, 4, "\\shortparallel"),
    Row(418, 4, 9, "\\sigma"),
    Row(419, 8, 4, "\\sim"),
    Row(420, 8, 4, "\\simeq"),
    Row(421, 8, 4, "\\simeqq"),
    Row(422, 8, 4, "\\smallfrown"),
    Row(423, 10, 0, "\\smallint"),
    Row(424, 6, 3, "\\smallsetminus"),
    Row(425, 8, 4, "\\smallsmile"),
    Row(426, 8, 4, "\\smile"),
    Row(427, 10, 0, "\\spadesuit"),
    Row(428, 10, 0, "\\sphericalangle"),
    Row(429, 6, 3, "\\sqcap"),
    Row(430, 6, 3, "\\sqcup"),
    Row(431, 8, 4, "\\sqsubset"),
    Row(432, 8, 4, "\\sqsubseteq"),
    Row(433, 8, 4, "\\sqsupset"),
    Row(434, 8, 4, "\\sqsupseteq"),
    Row(435, 10, 0, "\\square"),
    Row(436, 6, 3, "\\star"),
    Row(437, 8, 4, "\\subset"),
    Row(438, 8, 4, "\\subseteq"),
    Row(439, 8, 4, "\\subseteqq"),
    Row(440, 7, 4, "\\subsetneq"),
    Row(441, 7, 4, "\\subsetneqq"),
    Row(442, 8, 4, "\\succ"),
    Row(443, 8, 4, "\\succapprox"),
    Row(444, 8, 4, "\\succcurlyeq"),
    Row(445, 8, 4, "\\succeq"),
    Row(446, 7, 4, "\\succnapprox"),
    Row(447, 7, 4, "\\succneqq"),
    Row(448, 7, 4, "\\succnsim"),
    Row(449, 8, 4, "\\succsim"),
    Row(450, 9, 0, "\\sum"),
    Row(451, 8, 4, "\\supset"),
    Row(452, 8, 4, "\\supseteq"),
    Row(453, 8, 4, "\\supseteqq"),
    Row(454, 7, 4, "\\supsetneq"),
    Row(455, 7, 4, "\\supsetneqq"),
    Row(456, 10, 0, "\\surd"),
    Row(457, 5, 4, "\\swarrow"),
    Row(458, 4, 9, "\\tau"),
    Row(459, 6, 4, "\\therefore"),
    Row(460, 4, 9, "\\theta"),
    Row(461, 6, 4, "\\thickapprox"),
    Row(462, 8, 4, "\\thicksim"),
    Row(463, 10, 0, "\\tilde"),
    Row(464, 6, 3, "\\times"),
    Row(465, 5, 4, "\\to"),
    Row(466, 10, 4, "\\top"),
    Row(467, 10, 0, "\\triangle"),
    Row(468, 10, 0, "\\triangledown"),
    Row(469, 6, 3, "\\triangleleft"),
    Row(470, 8, 4, "\\trianglelefteq"),
    Row(471, 8, 4, "\\triangleq"),
    Row(472, 6, 3, "\\triangleright"),
    Row(473, 8, 4, "\\trianglerighteq"),
    Row(474, 10, 0, "\\triangleup"),
    Row(475, 10, 0, "\\tripleprime"),
    Row(476, 5, 4, "\\twoheadleftarrow"),
    Row(477, 5, 4, "\\twoheadrightarrow"),
    Row(478, 12, 0, "\\underbrace"),
    Row(479, 9, 0, "\\underbracebt"),
    Row(480, 9, 0, "\\underbraceex"),
    Row(481, 9, 0, "\\underbracemid"),
    Row(482, 9, 0, "\\underbracetp"),
    Row(483, 12, 0, "\\underbracket"),
    Row(484, 9, 0, "\\underbracketbt"),
    Row(485, 9, 0, "\\underbracketex"),
    Row(486, 9, 0, "\\underbrackettp"),
    Row(487, 12, 0, "\\underparen"),
    Row(488, 9, 0, "\\underparenbt"),
    Row(489, 9, 0, "\\underparenex"),
    Row(490, 9, 0, "\\underparentp"),
    Row(491, 6, 3, "\\unlhd"),
    Row(492, 6, 3, "\\unrhd"),
    Row(493, 5, 4, "\\uparrow"),
    Row(494, 5, 4, "\\updownarrow"),
    Row(495, 5, 4, "\\upharpoonleft"),
    Row(496, 5, 4, "\\upharpoonright"),
    Row(497, 6, 3, "\\uplus"),
    Row(498, 4, 9, "\\upsilon"),
    Row(499, 5, 4, "\\upuparrows"),
    Row(500, 8, 4, "\\vDash"),
    Row(501, 4, 9, "\\varepsilon"),
    Row(502, 10, 0, "\\varnothing"),
    Row(503, 4, 9, "\\varphi"),
    Row(504, 4, 9, "\\varpi"),
    Row(505, 6, 4, "\\varpropto"),
    Row(506, 4, 9, "\\varrho"),
    Row(507, 4, 9, "\\varsigma"),
    Row(508, 7, 4, "\\varsubsetneq"),
    Row(509, 7, 4, "\\varsubsetneqq"),
    Row(510, 7, 4, "\\varsupsetneq"),
    Row(511, 7, 4, "\\varsupsetneqq"),
    Row(512, 4, 9, "\\vartheta"),
    Row(513, 10, 0, "\\vartriangle"),
    Row(514, 8, 4, "\\vartriangleleft"),
    Row(515, 8, 4, "\\vartriangleright"),
    Row(516, 8, 4, "\\vdash"),
    Row(517, 10, 0, "\\vdots"),
    Row(518, 10, 0, "\\vec"),
    Row(519, 6, 3, "\\vee"),
    Row(520, 6, 3, "\\veebar"),
    Row(521, 10, 0, "\\vert"),
    Row(522, 6, 3, "\\wedge"),
    Row(523, 11, 0, "\\widehat"),
    Row(524, 12, 0, "\\widetilde"),
    Row(525, 11, 0, "\\widetriangle"),
    Row(526, 10, 0, "\\wp"),
    Row(527, 6, 3, "\\wr"),
    Row(528, 4, 9, "\\xi"),
    Row(529, 12, 0, "\\xint"),
    Row(530, 4, 0, "\\zeta"),
    Row(531, 12, 0, "\\lopenbracket"),
    Row(532, 9, 0, "\\openbracketleftbt"),
    Row(533, 9, 0, "\\openbracketleftex"),
    Row(534, 9, 0, "\\openbracketlefttp"),
    Row(535, 12, 0, "\\ropenbracket"),
    Row(536, 9, 0, "\\openbracketrightbt"),
    Row(537, 9, 0, "\\openbracketrightex"),
    Row(538, 9, 0, "\\openbracketrighttp"),
    Row(539, 10, 0, "\\zzdegree"),
    Row(540, 10, 0, "\\euro2"),
    Row(541, 10, 0, "\\euro3"),
    Row(542, 10, 0, "\\H"),
    Row(543, 10, 0, "\\idx_circdot"),
    Row(544, 10, 0, "\\degree"),
    Row(545, 5, 4, "\\curvearrowdownright"),
    Row(546, 5, 4, "\\curvearrowrightdown"),
    Row(547, 5, 4, "\\curvearrowrightup"),
    Row(548, 5, 4, "\\curvearrowupright"),
    Row(549, 5, 4, "\\longrightshortleftarrows"),
    Row(550, 5, 4, "\\longrightshortleftharpoons"),
    Row(551, 5, 4, "\\shortrightlongleftarrows"),
    Row(552, 5, 4, "\\shortrightlongleftharpoons"),
    Row(553, 5, 4, "\\neswarrow"),
    Row(554, 5, 4, "\\nwsearrow"),
    Row(555, 5, 4, "\\leftarrowtail"),
    Row(556, 5, 4, "\\rightarrowtail"),
    Row(557, 7, 4, "\\nsubset"),
    Row(558, 7, 4, "\\nsupset"),
    Row(559, 7, 4, "\\nin"),
    Row(560, 7, 4, "\\nni"),
    Row(561, 10, 0, "\\hdots"),
    Row(562, 11, 0, "\\proportion"),
    Row(563, 7, 4, "\\vertne"),
    Row(564, 7, 4, "\\nequiv"),
    Row(565, 7, 4, "\\vertnequiv"),
    Row(566, 11, 4, "\\slopeparallel"),
    Row(567, 11, 4, "\\nslopeparallel"),
    Row(568, 10, 0, "\\hbarwide"),
    Row(569, 11, 0, "\\pounds"),
    Row(570, 11, 0, "\\increment"),
    Row(571, 11, 0, "\\vertDelta"),
    Row(572, 11, 0, "\\reverseDelta"),
    Row(573, 11, 0, "\\perthousand"),
    Row(574, 11, 4, "\\less"),
    Row(575, 11, 4, "\\greater"),
    Row(576, 11, 0, "\\angleleft"),
    Row(577, 11, 0, "\\negreverse"),
    Row(578, 11, 0, "\\sphericalwingangle"),
    Row(579, 11, 0, "\\vertsphericalangle"),
    Row(580, 11, 0, "\\aast"),
    Row(581, 11, 0, "\\aaast"),
    Row(582, 11, 0, "\\billiards"),
    Row(583, 11, 0, "\\dollar"),
    Row(584, 11, 4, "\\simline"),
    Row(585, 11, 0, "\\ddag2"),
    Row(586, 11, 0, "\\dddag"),
    Row(587, 11, 0, "\\ddddag"),
    Row(588, 11, 0, "\\circ2"),
    Row(589, 11, 0, "\\triangle2"),
    Row(590, 11, 0, "\\square2"),
    Row(591, 11, 0, "\\Diamond2"),
    Row(592, 11, 0, "\\rect"),
    Row(593, 11, 0, "\\rectlong"),
    Row(594, 11, 0, "\\parallelgram"),
    Row(595, 11, 0, "\\pentagon"),
    Row(596, 11, 0, "\\hexagon"),
    Row(597, 11, 0, "\\trapezoid"),
    Row(598, 11, 0, "\\trapezoidleft"),
    Row(599, 11, 0, "\\trapezoidright"),
    Row(600, 11, 0, "\\maleblock"),
    Row(601, 11, 0, "\\femaleblock"),
    Row(602, 7, 4, "\\ninlslash"),
    Row(603, 7, 4, "\\ninrslash"),
    Row(604, 7, 4, "\\nnilslash"),
    Row(605, 7, 4, "\\nnirslash"),
    Row(606, 7, 4, "\\nsubsetsmall"),
    Row(607, 7, 4, "\\nsupsetsmall"),
    Row(608, 7, 4, "\\ninsmall"),
    Row(609, 7, 4, "\\nnismall"),
    Row(610, 7, 4, "\\ninsmalllslash"),
    Row(611, 7, 4, "\\ninsmallrslash"),
    Row(612, 7, 4, "\\nnismalllslash"),
    Row(613, 7, 4, "\\nnismallrslash"),
    Row(614, 7, 4, "\\varsubsetneqqleft"),
    Row(615, 7, 4, "\\varsubsetneqqvert"),
    Row(616, 7, 4, "\\varsupsetneqqleft"),
    Row(617, 7, 4, "\\varsupsetneqqvert"),
    Row(618, 10, 0, "\\root"),
    Row(619, 11, 4, "\\layedS"),
    Row(620, 11, 4, "\\layedDollar"),
    Row(621, 11, 0, "\\singlequoteleftdown"),
    Row(622, 11, 0, "\\singlequoteleftup"),
    Row(623, 11, 0, "\\singlequoterightdown"),
    Row(624, 11, 0, "\\dblquoteleftdown"),
    Row(625, 11, 0, "\\dblquoteleftup"),
    Row(626, 11, 0, "\\dblquoterightdown"),
    Row(627, 7, 4, "\\neleft"),
    Row(628, 7, 4, "\\nequivleft"),
    Row(629, 11, 4, "\\mideq"),
    Row(630, 11, 4, "\\paralleleq"),
    Row(631, 11, 4, "\\nbar"),
    Row(632, 11, 4, "\\nbareq"),
    Row(633, 11, 4, "\\sslasheq"),
    Row(634, 11, 4, "\\hateq"),
    Row(635, 11, 0, "\\emptysetsmall"),
    Row(636, 7, 4, "\\nsubsetrslash"),
    Row(637, 7, 4, "\\nnirslasheq"),
    Row(638, 6, 4, "\\plussim"),
    Row(639, 6, 3, "\\bigast"),
    Row(640, 6, 4, "\\simgtr"),
    Row(641, 11, 0, "\\bighat"),
    Row(642, 12, 0, "\\widevarhat"),
    Row(643, 11, 0, "\\circ2L"),
    Row(644, 11, 0, "\\triangle2L"),
    Row(645, 11, 0, "\\square2L"),
    Row(646, 11, 0, "\\Diamond2L"),
    Row(647, 11, 0, "\\rectL"),
    Row(648, 11, 0, "\\rectlongL"),
    Row(649, 11, 0, "\\parallelgramL"),
    Row(650, 11, 0, "\\pentagonL"),
    Row(651, 11, 0, "\\hexagonL"),
    Row(652, 11, 0, "\\trapezoidL"),
    Row(653, 11, 0, "\\trapezoidleftL"),
    Row(654, 11, 0, "\\trapezoidrightL"),
    Row(655, 11, 0, "\\maleblockL"),
    Row(656, 11, 0, "\\femaleblockL"),
    Row(657, 6, 4, "\\subsetsmall"),
    Row(658, 6, 4, "\\supsetsmall"),
    Row(659, 6, 3, "\\capsmall"),
    Row(660, 6, 3, "\\cupsmall"),
    Row(661, 6, 4, "\\insmall"),
    Row(662, 6, 4, "\\nismall"),
    Row(663, 6, 4, "\\inupsmall"),
    Row(664, 6, 4, "\\indownsmall"),
    Row(665, 5, 4, "\\circlearrowleftcenter"),
    Row(666, 5, 4, "\\circlearrowrightcenter"),
    Row(667, 11, 0, "\\angleunderbar"),
    Row(668, 11, 0, "\\angleleftunderbar"),
    Row(669, 11, 0, "\\angledoubleunderbar"),
    Row(670, 11, 0, "\\angleleftdoubletunderbar"),
    Row(671, 7, 4, "\\varsubsetneqqright"),
    Row(672, 7, 4, "\\varsupsetneqqright"),
    Row(673, 4, 9, "\\varUpsilon"),
    Row(674, 4, 9, "\\varkappa"),
    Row(675, 4, 9, "\\varpsi"),
    Row(676, 10, 0, "\\ddddot"),
    Row(677, 6, 3, "\\colon"),
    Row(678, 6, 3, "\\coloncolon"),
    Row(679, 11, 0, "\\hdotdot"),
    Row(680, 11, 0, "\\lefttherefore"),
    Row(681, 11, 0, "\\righttherefore"),
    Row(682, 11, 0, "\\diamonddots"),
    Row(683, 11, 0, "\\fivedots"),
    Row(684, 11, 0, "\\sixdots"),
    Row(685, 11, 0, "\\sevendots"),
    Row(686, 11, 0, "\\eightdots"),
    Row(687, 11, 0, "\\ninedots"),
    Row(688, 6, 0, "\\boxvoid"),
    Row(689, 6, 3, "\\boxslash"),
    Row(690, 6, 3, "\\boxdiv"),
    Row(691, 6, 3, "\\odiv"),
    Row(692, 6, 3, "\\slashdiv"),
    Row(693, 11, 0, "\\checkmark"),
    Row(694, 11, 0, "\\CheckedBox"),
    Row(695, 11, 0, "\\female"),
    Row(696, 11, 0, "\\male"),
    Row(697, 5, 4, "\\longmapsfrom"),
    Row(698, 5, 4, "\\mapsfrom"),
    Row(699, 5, 4, "\\leftspoon"),
    Row(700, 5, 4, "\\leftfilledspoon"),
    Row(701, 5, 4, "\\rightfilledspoon"),
    Row(702, 5, 4, "\\dashleftarrow"),
    Row(703, 5, 4, "\\dashrightarrow"),
    Row(704, 5, 4, "\\dashleftrightarrow"),
    Row(705, 5, 4, "\\leftarrowtriangle"),
    Row(706, 5, 4, "\\rightarrowtriangle"),
    Row(707, 5, 4, "\\leftrightarrowtriangle"),
    Row(708, 5, 4, "\\leftleftharpoons"),
    Row(709, 5, 4, "\\rightrightharpoons"),
    Row(710, 5, 4, "\\leftrightharpoon"),
    Row(711, 5, 4, "\\rightleftharpoon"),
    Row(712, 5, 4, "\\longrightleftarrows"),
    Row(713, 10, 0, "\\shortleftarrow"),
    Row(714, 10, 0, "\\shortleftrightarrow"),
    Row(715, 10, 0, "\\shortrightarrow"),
};

// GetSymbol returns this row for an id outside the table, so callers always have a row to read.
// Its id is 716, one past the 715 of the last row, which lets a caller tell it from a real symbol.
// It has to move up if a symbol with id 716 is ever added.
constexpr ceqn_symbol kUnknownSymbol = {716, 1, 0, 0x3F, 0, "\\unknown"};

// Summation designs, chosen by the equation's "\SUM" s as row s - 1.
constexpr ceqn_symbol kSumSymbols[ceqn_table::kSumDesigns] = {
    {450, 9, 0, 0x21, 0, "\\sum"}, {450, 9, 0, 0x2F, 0, "\\sum"}, {450, 9, 0, 0x7C, 0, "\\sum"},
    {450, 9, 0, 0x7B, 0, "\\sum"}, {450, 4, 0, 0x52, 0, "\\sum"},
    // Slot 2 is a Greek face in every default font set, so this design shows the glyph at 0x53 of that face.
    {450, 2, 0, 0x53, 0, "\\sum"},
};

// Integral designs: rows 0-2 the plain integral, 3-5 the contour integral, 6-8 the third kind, each in the
// equation's "\INT" order.
constexpr ceqn_symbol kIntegralSymbols[ceqn_table::kIntegralRows] = {
    {228, 9, 0, 0x23, 0, "\\int"},   {228, 9, 0, 0x77, 0, "\\int"},   {228, 9, 0, 0x79, 0, "\\int"},
    {346, 9, 0, 0x24, 0, "\\oint"},  {346, 9, 0, 0x78, 0, "\\oint"},  {346, 9, 0, 0x7A, 0, "\\oint"},
    {529, 12, 0, 0x65, 0, "\\xint"}, {529, 12, 0, 0x6A, 0, "\\xint"}, {529, 12, 0, 0x6F, 0, "\\xint"},
};

// Gives the spacing class of a single-byte character, in the same numbering as the class column of
// kSymbols and the row and column indexes of kDefaultGaps. For instance '=' is 4 like "\\equal",
// '+' is 3 like "\\plus", and a Latin letter is 9 like most Greek ones. Changing a number here
// therefore changes which row and column of the gap table the character uses.
constexpr uint8_t ComputeCharClass(uint32_t c) {
    switch (c) {
        // Opening brackets select row 5 of kDefaultGaps, which is all zeros, so no gap follows
        // one. Closing brackets select column 6, also all zeros, so no gap precedes one. The
        // opposite sides do get gaps: a letter before '(' reads [9][5], which is 7.
        case '(': case '[': case '{': return 5;
        case ')': case ']': case '}': return 6;
        case '*': case '+': case '-': case '^': case '|': return 3;
        // Separators are lopsided: a letter followed by ',' reads [9][7] = 0, while ',' followed
        // by a letter reads [7][9] = 7.
        case ',': case ':': case ';': return 7;
        case '<': case '=': case '>': return 4;
        default: break;
    }
    // Digits have a class of their own, but row 10 equals row 9 in kDefaultGaps, and [9][10] and
    // [10][9] are both 0, so "2x" and "x2" are set without a gap.
    if (c >= '0' && c <= '9') {
        return 10;
    }
    // Plain range tests keep the function constexpr and independent of the locale, which isalpha
    // would not be. Only unaccented Latin letters match.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return 9;
    }
    // Whatever is not listed above ends up here, including '.', '/', the space, control codes and
    // the bytes from 128 to 255.
    return 0;
}

// Holds the class of each byte value, worked out once so that a lookup is a single array read. The
// classes{} initializer is required before C++20, where a constexpr constructor may not leave a
// member uninitialized.
struct CharClassTable {
    uint8_t classes[256];
    constexpr CharClassTable() : classes{} {
        // The counter is 32 bits wide because a uint8_t would wrap from 255 to 0 and the loop
        // would never end.
        for (uint32_t c = 0; c < 256; ++c) {
            classes[c] = ComputeCharClass(c);
        }
    }
};
// Being constexpr, this table exists before any code runs, so it needs neither a first-use
// accessor nor a line in the ceqn_table constructor.
constexpr CharClassTable kCharClasses;

// Rows: left class 0-11; columns: right class 0-10; values: space kinds. Row 11 is the function-name row
// (column 0 the gap before and after a name, column 1 between its letters, column 10 the option word).
constexpr uint8_t kDefaultGaps[ceqn_table::kGapRows][ceqn_table::kGapColumns] = {
    {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}, {7, 0, 1, 8, 3, 7, 0, 0, 7, 7, 7}, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1},
    {8, 8, 1, 0, 1, 8, 0, 1, 8, 8, 8}, {3, 3, 1, 8, 0, 3, 0, 0, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {7, 7, 1, 8, 3, 7, 0, 0, 7, 7, 7}, {7, 7, 1, 8, 7, 7, 0, 7, 7, 7, 7}, {7, 7, 1, 8, 3, 7, 0, 0, 7, 7, 7},
    {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}, {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Maps the number of a stretchy symbol to a font slot by runs. Each test relies on the earlier
// ones having returned, so their order matters: 15 fails n <= 8 and n <= 10 and returns 12 at n <=
// 20. Slot 12 therefore covers 1-8, 11-20, 33-34, 39-44 and 63-68, and slot 9 covers the rest. In
// kSymbols, whole shapes such as "\\lparen" use slot 12 and pieces such as "\\parenlefttp" use
// slot 9.
constexpr uint8_t StretchFontSlot(uint32_t n) {
    if (n == 0) return 9;
    if (n <= 8) return 12;
    if (n <= 10) return 9;
    if (n <= 20) return 12;
    if (n <= 32) return 9;
    if (n <= 34) return 12;
    if (n <= 38) return 9;
    if (n <= 44) return 12;
    if (n <= 62) return 9;
    if (n <= 68) return 12;
    return 9;
}

// GetRootValue hands these out by position, so reordering them changes what each caller's index
// means.
constexpr float kRadicalValues[ceqn_table::kRootValues] = {0.05f, 0.6f, 0.15f, 0.23f, 0.085f};

// Two tables of script weights, one for superscripts and one for subscripts, both indexed by
// character code. Most codes share a default entry, and a few Latin letters, plus code 255 for
// subscripts, have entries of their own.
struct ScriptWeights {
    ceqn_script_weight super[256];
    ceqn_script_weight sub[256];

    ScriptWeights() {
        // The defaults must be written before the letters below, or this loop would wipe the
        // special entries. Entry 0 gets no special value later, which matters because the
        // accessors use it for every code above 255.
        for (uint32_t c = 0; c < 256; ++c) {
            super[c] = ceqn_script_weight(0, 0, 0.5f, 0.5f, 0, 0, 0, 0);
            sub[c] = ceqn_script_weight(0, 0, 0, 0, 0, 0, 0.5f, 0.5f);
        }
        // Both helpers return a reference so that a call can stand on the left of an assignment.
        // The unsigned char parameter keeps the index between 0 and 255 even on platforms where
        // plain char is signed.
        auto up = [this](unsigned char c) -> ceqn_script_weight& { return super[c]; };
        auto down = [this](unsigned char c) -> ceqn_script_weight& { return sub[c]; };
        up('L') = ceqn_script_weight(0, 0, 0.5f, 0.5f, 1.5f, 1.25f, 1.0f, 0.75f);
        // The chain assigns from right to left, so 'j' is filled first and then copied to 'f'. A
        // letter that needs different values must be taken out of its chain.
        up('f') = up('j') = ceqn_script_weight(0, 0, 1.5f, 1.25f, 0, 0, 0, 0);
        down('F') = down('P') = ceqn_script_weight(0, 0, 0, 0, 1.25f, 1.0f, 1.5f, 1.25f);
        down('T') = ceqn_script_weight(0.5f, 0.25f, 0.25f, 0, 1.25f, 1.0f, 1.5f, 1.25f);
        down('V') = down('W') = down('Y') = ceqn_script_weight(1.5f, 1.25f, 1.25f, 1.0f, 1.5f, 1.25f, 1.5f, 1.25f);
        down('f') = down('r') = ceqn_script_weight(0, 0, 0, 0, 0.5f, 0.5f, 1.5f, 1.25f);
        // Set by number, since 255 is no letter: this entry has eight zeros, so it lacks even the
        // two 0.5 weights of the subscript default.
        sub[255] = ceqn_script_weight(0, 0, 0, 0, 0, 0, 0, 0);
    }
};

// The local static is built on the first call and never changes afterwards. Since C++11 the
// language guarantees that it is built once even if several threads make that first call together,
// so readers need no lock.
const ScriptWeights& Weights() {
    static const ScriptWeights weights;
    return weights;
}

// Index over the function names by first byte, so that a search can start at the right group
// instead of at function 0. It depends on names with the same first byte standing next to each
// other in startup_tables. For example, the names "cos", "cosh", "sin" in that order would give
// start['c'] = 0, start['s'] = 2 and maxLength = 4.
struct FunctionIndex {
    // A byte that begins no function name keeps 0, which is also the true start for the first byte
    // of function 0. The value alone therefore does not prove that a match exists; the name found
    // there has to be compared.
    uint32_t start[256] = {};
    uint32_t maxLength = 0;

    FunctionIndex() {
        // No byte value equals -1, so the first function always records its start, even if its
        // name began with byte 0.
        int previous = -1;
        for (uint32_t i = 0; i < startup_tables::kFunctionCount; ++i) {
            const ceqn_function* f = startup_tables::Function(i);
            const uint32_t length = f->name.GetLength();
            // Checked for every function, before the first byte is looked at, so names in the
            // middle of a group count as well.
            if (length > maxLength) {
                maxLength = length;
            }
            // Without the cast, a byte from 128 up could turn negative where char is signed and
            // would then index in front of the array.
            const int first = static_cast<unsigned char>(f->name.GetAt(0));
            // Only a change of first byte writes an entry, so the lowest index of a group is the
            // one kept. If the same byte came back after another group, its start would be
            // overwritten with the later position and a search would miss the earlier names.
            if (first != previous) {
                start[first] = i;
                previous = first;
            }
        }
    }
};

// Builds the index on first use rather than during static initialization, so startup_tables is not
// read before someone asks for function data or constructs a ceqn_table.
const FunctionIndex& Functions() {
    static const FunctionIndex index;
    return index;
}

// The default pair of arrowheads. Both get the same five numbers, so a change to one side has to
// be repeated on the other if the two are to keep matching.
struct Arrowheads {
    ceqn_glyph left;
    ceqn_glyph right;
    Arrowheads() {
        left.SetLeftArrow(80, 120, 80, 14, 33);
        right.SetRightArrow(80, 120, 80, 14, 33);
    }
};

// One shared pair, built on the first call. The Get accessors return pointers into it, so it must
// stay static: a plain local would leave them dangling.
const Arrowheads& DefaultArrowheads() {
    static const Arrowheads arrows;
    return arrows;
}

}  // namespace

// Each call fills a function-local static, so only the first ceqn_table pays and later ones find
// the work done. The function index reads every entry of startup_tables, which must be usable by
// the time the first object is made. An accessor used before any object exists still works,
// because it builds what it needs itself.
ceqn_table::ceqn_table() {
    // Build the derived tables now, so that the first layout does not pay for them.
    (void)Functions();
    (void)DefaultArrowheads();
    (void)Weights();
}

// There is nothing to free here: the derived tables are statics that belong to no instance, so
// references handed out earlier stay valid after a ceqn_table is destroyed.
ceqn_table::~ceqn_table() = default;

// Indexes the array by id directly, without a search, which is why the rows of kSymbols must stand
// in id order. The reference points to constant static storage, so it may be kept. These are the
// built-in rows; MeasureSymbolGlyph goes through the equation's GetEffectiveSymbol instead.
const ceqn_symbol& ceqn_table::GetSymbol(uint32_t id) {
    return id < kSymbolCount ? kSymbols[id] : kUnknownSymbol;
}

// The fallback is row 1, not row 0, so an unusable row shows the second design. This also covers a
// setting of 0: turned into a row as s - 1 in unsigned arithmetic it wraps to 4294967295, fails
// the test and selects row 1.
const ceqn_symbol& ceqn_table::GetSumSymbol(uint32_t row) {
    return kSumSymbols[row < kSumDesigns ? row : 1];
}

// The row is three times the kind plus the design, both counted from 0: the third design of the
// contour integral is 1 * 3 + 2 = 5, the row with code 0x7A. The fallback is row 0, the first
// plain integral, so a bad row for another kind also changes the kind of sign.
const ceqn_symbol& ceqn_table::GetIntegralSymbol(uint32_t row) {
    return kIntegralSymbols[row < kIntegralRows ? row : 0];
}

// Takes a wider code than the table holds, so the test must come before the read. Codes from 256
// up get class 0 even when they are letters; a symbol from kSymbols carries its class in its own
// row instead.
uint32_t ceqn_table::GetCharClass(uint32_t code) {
    return code < 256 ? kCharClasses.classes[code] : 0;
}

// The order of the arguments matters, because the table is not symmetric: '=' followed by '-' is
// (4, 3) and gives 8, while '-' followed by '=' is (3, 4) and gives 1. Class 11, the function-name
// row, is valid only as left; passed as right it is out of range and gives 0, the same value as a
// pair without a gap.
uint32_t ceqn_table::GetSpacingClassGap(uint32_t left, uint32_t right) {
    return left < kGapRows && right < kGapColumns ? kDefaultGaps[left][right] : 0;
}

// Codes above 255 read entry 0, which still holds the default with 0.5 in the third and fourth
// places. Giving entry 0 special values would therefore change every character outside the
// single-byte range.
const ceqn_script_weight& ceqn_table::GetSuperscriptWeight(uint32_t code) {
    return Weights().super[code < 256 ? code : 0];
}

const ceqn_script_weight& ceqn_table::GetSubscriptWeight(uint32_t code) {
    return Weights().sub[code < 256 ? code : 0];
}

// An index out of range yields the first size, not an empty one, so a wrong index shows up as a
// plausible but wrong size.
const cunit& ceqn_table::GetDefaultSize(uint32_t index) {
    return startup_tables::DefaultSize(index < kSizeCount ? index : 0);
}

// Falls back to style 0 in the same way, so the result can be used without a check.
const ceqn_style& ceqn_table::GetDefaultStyle(uint32_t index) {
    return startup_tables::DefaultStyle(index < kStyleCount ? index : 0);
}

// Unlike sizes and styles, an unknown spacing index gives a plain zero instead of entry 0, so it
// adds no space borrowed from an unrelated setting.
const cunit& ceqn_table::GetDefaultSpacing(uint32_t index) {
    // Must be static because the function returns a reference to it; an automatic variable would
    // be gone when the caller reads it.
    static const cunit zero(cunit::kNumber, 0.0f);
    return index < kSpacingCount ? startup_tables::DefaultSpacing(index) : zero;
}

// Takes a flat index that runs through all slots of set 0, then all slots of set 1, and so on.
// GetDefaultFont2 computes the same index from a set and a slot.
const mystring& ceqn_table::GetDefaultFont(uint32_t index) {
    return startup_tables::DefaultFont(index < kFontSets * kFontSlots ? index : 0);
}

// Set and slot are tested separately, since testing only the combined index would miss an error:
// set 0 with slot kFontSlots gives the index of slot 0 in set 1, which is in range but belongs to
// another set. Any bad pair returns the first font of set 0.
const mystring& ceqn_table::GetDefaultFont2(uint32_t set, uint32_t slot) {
    if (set >= kFontSets || slot >= kFontSlots) {
        return startup_tables::DefaultFont(0);
    }
    return startup_tables::DefaultFont(set * kFontSlots + slot);
}

// An index out of range gives a string literal and not a null pointer, so the result can be passed
// on as a C string.
const char* ceqn_table::GetSpacingLabel(uint32_t index) {
    return index < kSpacingCount ? startup_tables::SpacingLabel(index) : "";
}

// Numbers past the end are clamped to the last stretchy symbol instead of being sent to entry 0,
// so they get that symbol's slot. StretchFontSlot itself accepts any number; the clamp ties the
// answer to kStretchyCount if the runs are extended.
uint32_t ceqn_table::GetStretchFontSlot(uint32_t number) {
    return StretchFontSlot(number < kStretchyCount - 1 ? number : kStretchyCount - 1);
}

// Index 1 gives 0.6, for example. Past the end the result is 0, which none of the real entries
// has, so a caller can tell the two apart.
float ceqn_table::GetRootValue(uint32_t i) {
    return i < kRootValues ? kRadicalValues[i] : 0.0f;
}

// Passes the index on as it is. FunctionIndex walks 0 to kFunctionCount - 1, and the values from
// GetFunctionStart lie in that range; a caller that counts upwards from there has to stop at
// kFunctionCount itself.
const ceqn_function* ceqn_table::GetFunction(uint32_t i) {
    return startup_tables::Function(i);
}

// Gives the position where a search for names with this first byte begins; the caller goes on from
// there with GetFunction until the first byte changes. A result of 0 can mean function 0, a byte
// that begins no name, or a value above 255, so the name must still be compared.
uint32_t ceqn_table::GetFunctionStart(uint32_t byte) {
    return byte < 256 ? Functions().start[byte] : 0;
}

// Length of the longest function name, counted as GetLength does. No name can match more
// characters than this, so a caller can limit how much text it collects before it compares.
uint32_t ceqn_table::GetFunctionMaxLength() {
    return Functions().maxLength;
}

// Never null, and the same pointer on every call. All callers share the glyph, so one that needs a
// different arrowhead has to work on its own copy.
const ceqn_glyph* ceqn_table::GetDefaultLeftArrow() {
    return &DefaultArrowheads().left;
}

// Comes from the same static pair as the left arrowhead, so asking for either one builds both.
const ceqn_glyph* ceqn_table::GetDefaultRightArrow() {
    return &DefaultArrowheads().right;
}
