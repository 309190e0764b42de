// Tables of the sine, cosine and arctangent: each value the double-double
// nearest the exact one (hi the double nearest it, lo the double nearest
// the rest), and the bits of 1/pi. Computed with MPFR at 400 bits.
#include "trig/double_double.h"

// sin(j*pi/256) for j = 0..128; cos(j*pi/256) is entry 128 - j.
const M3dDD kM3dSinPi256[129] = {
    {0x0p+0, 0x0p+0},                                // 0
    {0x1.921d1fcdec784p-7, 0x1.9878ebe836d9dp-61},   // 1
    {0x1.92155f7a3667ep-6, -0x1.b1d63091a013p-64},   // 2
    {0x1.2d865759455cdp-5, 0x1.686f65ba93acp-61},    // 3
    {0x1.91f65f10dd814p-5, -0x1.912bd0d569a9p-61},   // 4
    {0x1.f656e79f820ep-5, -0x1.2e1ebe392bffep-61},   // 5
    {0x1.2d52092ce19f6p-4, -0x1.9a088a8bf6b2cp-59},  // 6
    {0x1.5f6d00a9aa419p-4, -0x1.f4022d03f6c9ap-59},  // 7
    {0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60},  // 8
    {0x1.c3785c79ec2d5p-4, -0x1.4f39df133fb21p-61},  // 9
    {0x1.f564e56a9730ep-4, 0x1.a2704729ae56dp-59},   // 10
    {0x1.139f0cedaf577p-3, -0x1.523434d1b3cfap-57},  // 11
    {0x1.2c8106e8e613ap-3, 0x1.13000a89a11ep-58},    // 12
    {0x1.45576b1293e5ap-3, -0x1.285a24119f7b1p-58},  // 13
    {0x1.5e214448b3fc6p-3, 0x1.531ff779ddac6p-57},   // 14
    {0x1.76dd9de50bf31p-3, 0x1.1d5eeec501b2fp-57},   // 15
    {0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57},  // 16
    {0x1.a82a025b00451p-3, -0x1.87905ffd084adp-57},  // 17
    {0x1.c0b826a7e4f63p-3, -0x1.af1439e521935p-62},  // 18
    {0x1.d934fe5454311p-3, 0x1.75b92277107adp-57},   // 19
    {0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57},  // 20
    {0x1.04fb80e37fdaep-2, -0x1.412cdb72583ccp-63},  // 21
    {0x1.111d262b1f677p-2, 0x1.824c20ab7aa9ap-56},   // 22
    {0x1.1d3443f4cdb3ep-2, -0x1.720d41c13519ep-57},  // 23
    {0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56},  // 24
    {0x1.35410c2e18152p-2, -0x1.3cb002f96e062p-56},  // 25
    {0x1.4135c94176601p-2, 0x1.0c97c4afa2518p-56},   // 26
    {0x1.4d1e24278e76ap-2, 0x1.2417218792858p-57},   // 27
    {0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf62p-62},   // 28
    {0x1.64c7ddd3f27c6p-2, 0x1.10d2b4a664121p-58},   // 29
    {0x1.7088530fa459fp-2, -0x1.44b19e0864c5dp-56},  // 30
    {0x1.7c3a9311dcce7p-2, 0x1.9a3f21ef3e8d9p-62},   // 31
    {0x1.87de2a6aea963p-2, -0x1.72cedd3d5a61p-57},   // 32
    {0x1.9372a63bc93d7p-2, 0x1.684319e5ad5b1p-57},   // 33
    {0x1.9ef7943a8ed8ap-2, 0x1.6da81290bdbabp-57},   // 34
    {0x1.aa6c82b6d3fcap-2, -0x1.d5f106ee5ccf7p-56},  // 35
    {0x1.b5d1009e15ccp-2, 0x1.5b362cb974183p-57},    // 36
    {0x1.c1249d8011ee7p-2, -0x1.813aabb515206p-56},  // 37
    {0x1.cc66e9931c45ep-2, 0x1.6850e59c37f8fp-58},   // 38
    {0x1.d79775b86e389p-2, 0x1.550ec87bc0575p-56},   // 39
    {0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58},   // 40
    {0x1.edc1952ef78d6p-2, -0x1.dd0f7c33edee6p-56},  // 41
    {0x1.f8ba4dbf89abap-2, -0x1.2ec1fc1b776b8p-60},  // 42
    {0x1.01cfc874c3eb7p-1, -0x1.34a35e7c2368cp-56},  // 43
    {0x1.073879922ffeep-1, -0x1.a5a014347406cp-55},  // 44
    {0x1.0c9704d5d898fp-1, -0x1.8d3d7de6ee9b2p-55},  // 45
    {0x1.11eb3541b4b23p-1, -0x1.ef23b69abe4f1p-55},  // 46
    {0x1.1734d63dedb49p-1, -0x1.7eef2ccc50575p-55},  // 47
    {0x1.1c73b39ae68c8p-1, 0x1.b25dd267f66p-55},     // 48
    {0x1.21a799933eb59p-1, -0x1.3a7b177c68fb2p-55},  // 49
    {0x1.26d054cdd12dfp-1, -0x1.5da743ef3770cp-55},  // 50
    {0x1.2bedb25faf3eap-1, -0x1.14981c796ee46p-58},  // 51
    {0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57},  // 52
    {0x1.36058b10659f3p-1, -0x1.1fcb3a35857e7p-55},  // 53
    {0x1.3affa292050b9p-1, 0x1.e3e25e3954964p-56},   // 54
    {0x1.3fed9534556d4p-1, 0x1.36916608c5061p-55},   // 55
    {0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57},   // 56
    {0x1.49a449b9b0939p-1, -0x1.27ee16d719b94p-55},  // 57
    {0x1.4e6cabbe3e5e9p-1, 0x1.3c293edceb327p-57},   // 58
    {0x1.5328292a35596p-1, -0x1.a12eb89da0257p-56},  // 59
    {0x1.57d69348cecap-1, -0x1.75720992bfbb2p-55},   // 60
    {0x1.5c77bbe65018cp-1, 0x1.069ea9c0bc32ap-55},   // 61
    {0x1.610b7551d2cdfp-1, -0x1.251b352ff2a37p-56},  // 62
    {0x1.6591925f0783dp-1, 0x1.c3d64fbf5de23p-55},   // 63
    {0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55},  // 64
    {0x1.6e74454eaa8afp-1, -0x1.dbc03c84e226ep-55},  // 65
    {0x1.72d0837efff96p-1, 0x1.0d4ef0f1d915cp-55},   // 66
    {0x1.771e75f037261p-1, 0x1.5cfce8d84068fp-56},   // 67
    {0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56},  // 68
    {0x1.7f8ece3571771p-1, -0x1.9c8d8ce93c917p-55},  // 69
    {0x1.83b0e0bff976ep-1, -0x1.6f420f8ea3475p-56},  // 70
    {0x1.87c400fba2ebfp-1, -0x1.2dabc0c3f64cdp-55},  // 71
    {0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55},  // 72
    {0x1.8fbcca3ef940dp-1, -0x1.6dfa99c86f2f1p-57},  // 73
    {0x1.93a22499263fbp-1, 0x1.3d419a920df0bp-55},   // 74
    {0x1.9777ef4c7d742p-1, -0x1.15479a240665ep-55},  // 75
    {0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55},  // 76
    {0x1.9ef43ef29af94p-1, 0x1.b1dfcb60445c2p-56},   // 77
    {0x1.a29a7a0462782p-1, -0x1.128bb015df175p-56},  // 78
    {0x1.a63091b02fae2p-1, -0x1.e911152248d1p-56},   // 79
    {0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60},   // 80
    {0x1.ad2bc9e21d511p-1, -0x1.47fbe07bea548p-55},  // 81
    {0x1.b090a581502p-1, -0x1.926da300ffccep-55},    // 82
    {0x1.b3e4d3ef55712p-1, -0x1.eb6b8bf11a493p-55},  // 83
    {0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55},  // 84
    {0x1.ba5aa673590d2p-1, 0x1.7ea4e370753b6p-55},   // 85
    {0x1.bd7c0ac6f952ap-1, -0x1.825a732ac700ap-55},  // 86
    {0x1.c08c426725549p-1, 0x1.b157fd80e2946p-58},   // 87
    {0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56},  // 88
    {0x1.c678b3488739bp-1, 0x1.d86cac7c5ff5bp-57},   // 89
    {0x1.c954b213411f5p-1, -0x1.2fb761e946603p-58},  // 90
    {0x1.cc1f0f3fcfc5cp-1, 0x1.e57613b68f6abp-56},   // 91
    {0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58},  // 92
    {0x1.d17e7743e35dcp-1, -0x1.101da3540130ap-58},  // 93
    {0x1.d4134d14dc93ap-1, -0x1.4ef5295d25af2p-55},  // 94
    {0x1.d696173c9e68bp-1, -0x1.e8c61c6393d55p-56},  // 95
    {0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56},   // 96
    {0x1.db6526238a09bp-1, -0x1.adee7eae6946p-56},   // 97
    {0x1.ddb13b6ccc23cp-1, 0x1.83c37c6107db3p-55},   // 98
    {0x1.dfeae622dbe2bp-1, -0x1.514ea88425567p-55},  // 99
    {0x1.e212104f686e5p-1, -0x1.014c76c126527p-55},  // 100
    {0x1.e426a4b2bc17ep-1, 0x1.a873889744882p-55},   // 101
    {0x1.e6288ec48e112p-1, -0x1.16b56f2847754p-57},  // 102
    {0x1.e817bab4cd10dp-1, -0x1.d0afe686b5e0ap-56},  // 103
    {0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55},   // 104
    {0x1.ebbd8c8df0b74p-1, 0x1.c6c8c615e7277p-56},   // 105
    {0x1.ed740e7684963p-1, 0x1.e82c791f59cc2p-56},   // 106
    {0x1.ef178a3e473c2p-1, 0x1.6310a67fe774fp-55},   // 107
    {0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56},   // 108
    {0x1.f2252f7763adap-1, -0x1.20cb81c8d94abp-55},  // 109
    {0x1.f38f3ac64e589p-1, -0x1.d7bafb51f72e6p-56},  // 110
    {0x1.f4e603b0b2f2dp-1, -0x1.8ee01e695ac05p-56},  // 111
    {0x1.f6297cff75cbp-1, 0x1.562172a361fd3p-56},    // 112
    {0x1.f7599a3a12077p-1, 0x1.84f31d743195cp-55},   // 113
    {0x1.f8764fa714ba9p-1, 0x1.ab256778ffcb6p-56},   // 114
    {0x1.f97f924c9099bp-1, -0x1.e2ae0eea5963bp-55},  // 115
    {0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55},  // 116
    {0x1.fb5797195d741p-1, 0x1.1bfac7397cc08p-56},   // 117
    {0x1.fc26470e19fd3p-1, 0x1.1ec8668ecaceep-55},   // 118
    {0x1.fce15fd6da67bp-1, -0x1.5dd6f830d4c09p-56},  // 119
    {0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55},  // 120
    {0x1.fe1cafcbd5b09p-1, 0x1.a23e3202a884ep-57},   // 121
    {0x1.fe9cdad01883ap-1, 0x1.521ecd0c67e35p-57},   // 122
    {0x1.ff095658e71adp-1, 0x1.01a8ce18a4b9ep-55},   // 123
    {0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57},  // 124
    {0x1.ffa72effef75dp-1, -0x1.8b4cdcdb25956p-55},  // 125
    {0x1.ffd886084cd0dp-1, -0x1.1354d4556e4cbp-55},  // 126
    {0x1.fff62169b92dbp-1, 0x1.5dda3c81fbd0dp-55},   // 127
    {0x1p+0, 0x0p+0},                                // 128
};

// atan(k/64) for k = 0..64.
const M3dDD kM3dAtan64[65] = {
    {0x0p+0, 0x0p+0},                               /* 0 */
    {0x1.fff555bbb729bp-7, -0x1.220c39d4dff5p-61},  /* 1 */
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60}, /* 2 */
    {0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63}, /* 3 */
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60}, /* 4 */
    {0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58},  /* 5 */
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58}, /* 6 */
    {0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58},  /* 7 */
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59}, /* 8 */
    {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59}, /* 9 */
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},  /* 10 */
    {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58}, /* 11 */
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},  /* 12 */
    {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59},  /* 13 */
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},  /* 14 */
    {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57},  /* 15 */
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},  /* 16 */
    {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56},  /* 17 */
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},  /* 18 */
    {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56}, /* 19 */
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57}, /* 20 */
    {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56}, /* 21 */
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57}, /* 22 */
    {0x1.614840309cfe2p-2, -0x1.a725715711fp-56},   /* 23 */
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56}, /* 24 */
    {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56},  /* 25 */
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},  /* 26 */
    {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56},  /* 27 */
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56}, /* 28 */
    {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca504p-56},   /* 29 */
    {0x1.c0db4c94ec9fp-2, -0x1.cc1ce70934c34p-56},  /* 30 */
    {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56}, /* 31 */
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},  /* 32 */
    {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56},  /* 33 */
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57}, /* 34 */
    {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55}, /* 35 */
    {0x1.0657e94db30dp-1, -0x1.d5b495f6349e6p-56},  /* 36 */
    {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58},  /* 37 */
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58}, /* 38 */
    {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55},  /* 39 */
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58}, /* 40 */
    {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57},  /* 41 */
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56}, /* 42 */
    {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55},  /* 43 */
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},  /* 44 */
    {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55}, /* 45 */
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644fp-56},   /* 46 */
    {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56}, /* 47 */
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},  /* 48 */
    {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55},  /* 49 */
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55}, /* 50 */
    {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a95p-56},  /* 51 */
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},  /* 52 */
    {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57}, /* 53 */
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56}, /* 54 */
    {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55}, /* 55 */
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56}, /* 56 */
    {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59},  /* 57 */
    {0x1.78f6bbd5d315ep-1, 0x1.406a08980374p-55},   /* 58 */
    {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55},  /* 59 */
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56}, /* 60 */
    {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57},  /* 61 */
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55}, /* 62 */
    {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56}, /* 63 */
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},  /* 64 */
};

// 1/pi = sum over i >= 1 of bit i times 2^-i; word w holds bits 32w + 1 to
// 32w + 32, the first of them as its most significant bit. 1024 bits: the
// wide reduction (trig/wide.cpp) reads up to bit 905 (MPFR's 1/pi at 2000
// bits, times 2^1024, truncated).
const uint32_t kM3dInvPiBits[32] = {
    0x517cc1b7u, 0x27220a94u, 0xfe13abe8u, 0xfa9a6ee0u, 0x6db14accu, 0x9e21c820u, 0xff28b1d5u,
    0xef5de2b0u, 0xdb92371du, 0x2126e970u, 0x03249775u, 0x04e8c90eu, 0x7f0ef58eu, 0x5894d39fu,
    0x74411afau, 0x975da242u, 0x74ce3813u, 0x5a2fbf20u, 0x9cc8eb1cu, 0xc1a99cfau, 0x4e422fc5u,
    0xdefc941du, 0x8ffc4bffu, 0xef02cc07u, 0xf79788c5u, 0xad05368fu, 0xb69b3f67u, 0x93e584dbu,
    0xa7a31fb3u, 0x4f2ff516u, 0xba93dd63u, 0xf5f2f8bdu,
};

// sin(j*pi/256) for j = 0..511, rounded to double: the whole turn, so that
// the double path needs no quadrant (cos is entry j + 128 modulo 512).
const double kM3dSinTurn[512] = {
    0x0p+0,
    0x1.921d1fcdec784p-7,
    0x1.92155f7a3667ep-6,
    0x1.2d865759455cdp-5,
    0x1.91f65f10dd814p-5,
    0x1.f656e79f820ep-5,
    0x1.2d52092ce19f6p-4,
    0x1.5f6d00a9aa419p-4,
    0x1.917a6bc29b42cp-4,
    0x1.c3785c79ec2d5p-4,
    0x1.f564e56a9730ep-4,
    0x1.139f0cedaf577p-3,
    0x1.2c8106e8e613ap-3,
    0x1.45576b1293e5ap-3,
    0x1.5e214448b3fc6p-3,
    0x1.76dd9de50bf31p-3,
    0x1.8f8b83c69a60bp-3,
    0x1.a82a025b00451p-3,
    0x1.c0b826a7e4f63p-3,
    0x1.d934fe5454311p-3,
    0x1.f19f97b215f1bp-3,
    0x1.04fb80e37fdaep-2,
    0x1.111d262b1f677p-2,
    0x1.1d3443f4cdb3ep-2,
    0x1.294062ed59f06p-2,
    0x1.35410c2e18152p-2,
    0x1.4135c94176601p-2,
    0x1.4d1e24278e76ap-2,
    0x1.58f9a75ab1fddp-2,
    0x1.64c7ddd3f27c6p-2,
    0x1.7088530fa459fp-2,
    0x1.7c3a9311dcce7p-2,
    0x1.87de2a6aea963p-2,
    0x1.9372a63bc93d7p-2,
    0x1.9ef7943a8ed8ap-2,
    0x1.aa6c82b6d3fcap-2,
    0x1.b5d1009e15ccp-2,
    0x1.c1249d8011ee7p-2,
    0x1.cc66e9931c45ep-2,
    0x1.d79775b86e389p-2,
    0x1.e2b5d3806f63bp-2,
    0x1.edc1952ef78d6p-2,
    0x1.f8ba4dbf89abap-2,
    0x1.01cfc874c3eb7p-1,
    0x1.073879922ffeep-1,
    0x1.0c9704d5d898fp-1,
    0x1.11eb3541b4b23p-1,
    0x1.1734d63dedb49p-1,
    0x1.1c73b39ae68c8p-1,
    0x1.21a799933eb59p-1,
    0x1.26d054cdd12dfp-1,
    0x1.2bedb25faf3eap-1,
    0x1.30ff7fce17035p-1,
    0x1.36058b10659f3p-1,
    0x1.3affa292050b9p-1,
    0x1.3fed9534556d4p-1,
    0x1.44cf325091dd6p-1,
    0x1.49a449b9b0939p-1,
    0x1.4e6cabbe3e5e9p-1,
    0x1.5328292a35596p-1,
    0x1.57d69348cecap-1,
    0x1.5c77bbe65018cp-1,
    0x1.610b7551d2cdfp-1,
    0x1.6591925f0783dp-1,
    0x1.6a09e667f3bcdp-1,
    0x1.6e74454eaa8afp-1,
    0x1.72d0837efff96p-1,
    0x1.771e75f037261p-1,
    0x1.7b5df226aafafp-1,
    0x1.7f8ece3571771p-1,
    0x1.83b0e0bff976ep-1,
    0x1.87c400fba2ebfp-1,
    0x1.8bc806b151741p-1,
    0x1.8fbcca3ef940dp-1,
    0x1.93a22499263fbp-1,
    0x1.9777ef4c7d742p-1,
    0x1.9b3e047f38741p-1,
    0x1.9ef43ef29af94p-1,
    0x1.a29a7a0462782p-1,
    0x1.a63091b02fae2p-1,
    0x1.a9b66290ea1a3p-1,
    0x1.ad2bc9e21d511p-1,
    0x1.b090a581502p-1,
    0x1.b3e4d3ef55712p-1,
    0x1.b728345196e3ep-1,
    0x1.ba5aa673590d2p-1,
    0x1.bd7c0ac6f952ap-1,
    0x1.c08c426725549p-1,
    0x1.c38b2f180bdb1p-1,
    0x1.c678b3488739bp-1,
    0x1.c954b213411f5p-1,
    0x1.cc1f0f3fcfc5cp-1,
    0x1.ced7af43cc773p-1,
    0x1.d17e7743e35dcp-1,
    0x1.d4134d14dc93ap-1,
    0x1.d696173c9e68bp-1,
    0x1.d906bcf328d46p-1,
    0x1.db6526238a09bp-1,
    0x1.ddb13b6ccc23cp-1,
    0x1.dfeae622dbe2bp-1,
    0x1.e212104f686e5p-1,
    0x1.e426a4b2bc17ep-1,
    0x1.e6288ec48e112p-1,
    0x1.e817bab4cd10dp-1,
    0x1.e9f4156c62ddap-1,
    0x1.ebbd8c8df0b74p-1,
    0x1.ed740e7684963p-1,
    0x1.ef178a3e473c2p-1,
    0x1.f0a7efb9230d7p-1,
    0x1.f2252f7763adap-1,
    0x1.f38f3ac64e589p-1,
    0x1.f4e603b0b2f2dp-1,
    0x1.f6297cff75cbp-1,
    0x1.f7599a3a12077p-1,
    0x1.f8764fa714ba9p-1,
    0x1.f97f924c9099bp-1,
    0x1.fa7557f08a517p-1,
    0x1.fb5797195d741p-1,
    0x1.fc26470e19fd3p-1,
    0x1.fce15fd6da67bp-1,
    0x1.fd88da3d12526p-1,
    0x1.fe1cafcbd5b09p-1,
    0x1.fe9cdad01883ap-1,
    0x1.ff095658e71adp-1,
    0x1.ff621e3796d7ep-1,
    0x1.ffa72effef75dp-1,
    0x1.ffd886084cd0dp-1,
    0x1.fff62169b92dbp-1,
    0x1p+0,
    0x1.fff62169b92dbp-1,
    0x1.ffd886084cd0dp-1,
    0x1.ffa72effef75dp-1,
    0x1.ff621e3796d7ep-1,
    0x1.ff095658e71adp-1,
    0x1.fe9cdad01883ap-1,
    0x1.fe1cafcbd5b09p-1,
    0x1.fd88da3d12526p-1,
    0x1.fce15fd6da67bp-1,
    0x1.fc26470e19fd3p-1,
    0x1.fb5797195d741p-1,
    0x1.fa7557f08a517p-1,
    0x1.f97f924c9099bp-1,
    0x1.f8764fa714ba9p-1,
    0x1.f7599a3a12077p-1,
    0x1.f6297cff75cbp-1,
    0x1.f4e603b0b2f2dp-1,
    0x1.f38f3ac64e589p-1,
    0x1.f2252f7763adap-1,
    0x1.f0a7efb9230d7p-1,
    0x1.ef178a3e473c2p-1,
    0x1.ed740e7684963p-1,
    0x1.ebbd8c8df0b74p-1,
    0x1.e9f4156c62ddap-1,
    0x1.e817bab4cd10dp-1,
    0x1.e6288ec48e112p-1,
    0x1.e426a4b2bc17ep-1,
    0x1.e212104f686e5p-1,
    0x1.dfeae622dbe2bp-1,
    0x1.ddb13b6ccc23cp-1,
    0x1.db6526238a09bp-1,
    0x1.d906bcf328d46p-1,
    0x1.d696173c9e68bp-1,
    0x1.d4134d14dc93ap-1,
    0x1.d17e7743e35dcp-1,
    0x1.ced7af43cc773p-1,
    0x1.cc1f0f3fcfc5cp-1,
    0x1.c954b213411f5p-1,
    0x1.c678b3488739bp-1,
    0x1.c38b2f180bdb1p-1,
    0x1.c08c426725549p-1,
    0x1.bd7c0ac6f952ap-1,
    0x1.ba5aa673590d2p-1,
    0x1.b728345196e3ep-1,
    0x1.b3e4d3ef55712p-1,
    0x1.b090a581502p-1,
    0x1.ad2bc9e21d511p-1,
    0x1.a9b66290ea1a3p-1,
    0x1.a63091b02fae2p-1,
    0x1.a29a7a0462782p-1,
    0x1.9ef43ef29af94p-1,
    0x1.9b3e047f38741p-1,
    0x1.9777ef4c7d742p-1,
    0x1.93a22499263fbp-1,
    0x1.8fbcca3ef940dp-1,
    0x1.8bc806b151741p-1,
    0x1.87c400fba2ebfp-1,
    0x1.83b0e0bff976ep-1,
    0x1.7f8ece3571771p-1,
    0x1.7b5df226aafafp-1,
    0x1.771e75f037261p-1,
    0x1.72d0837efff96p-1,
    0x1.6e74454eaa8afp-1,
    0x1.6a09e667f3bcdp-1,
    0x1.6591925f0783dp-1,
    0x1.610b7551d2cdfp-1,
    0x1.5c77bbe65018cp-1,
    0x1.57d69348cecap-1,
    0x1.5328292a35596p-1,
    0x1.4e6cabbe3e5e9p-1,
    0x1.49a449b9b0939p-1,
    0x1.44cf325091dd6p-1,
    0x1.3fed9534556d4p-1,
    0x1.3affa292050b9p-1,
    0x1.36058b10659f3p-1,
    0x1.30ff7fce17035p-1,
    0x1.2bedb25faf3eap-1,
    0x1.26d054cdd12dfp-1,
    0x1.21a799933eb59p-1,
    0x1.1c73b39ae68c8p-1,
    0x1.1734d63dedb49p-1,
    0x1.11eb3541b4b23p-1,
    0x1.0c9704d5d898fp-1,
    0x1.073879922ffeep-1,
    0x1.01cfc874c3eb7p-1,
    0x1.f8ba4dbf89abap-2,
    0x1.edc1952ef78d6p-2,
    0x1.e2b5d3806f63bp-2,
    0x1.d79775b86e389p-2,
    0x1.cc66e9931c45ep-2,
    0x1.c1249d8011ee7p-2,
    0x1.b5d1009e15ccp-2,
    0x1.aa6c82b6d3fcap-2,
    0x1.9ef7943a8ed8ap-2,
    0x1.9372a63bc93d7p-2,
    0x1.87de2a6aea963p-2,
    0x1.7c3a9311dcce7p-2,
    0x1.7088530fa459fp-2,
    0x1.64c7ddd3f27c6p-2,
    0x1.58f9a75ab1fddp-2,
    0x1.4d1e24278e76ap-2,
    0x1.4135c94176601p-2,
    0x1.35410c2e18152p-2,
    0x1.294062ed59f06p-2,
    0x1.1d3443f4cdb3ep-2,
    0x1.111d262b1f677p-2,
    0x1.04fb80e37fdaep-2,
    0x1.f19f97b215f1bp-3,
    0x1.d934fe5454311p-3,
    0x1.c0b826a7e4f63p-3,
    0x1.a82a025b00451p-3,
    0x1.8f8b83c69a60bp-3,
    0x1.76dd9de50bf31p-3,
    0x1.5e214448b3fc6p-3,
    0x1.45576b1293e5ap-3,
    0x1.2c8106e8e613ap-3,
    0x1.139f0cedaf577p-3,
    0x1.f564e56a9730ep-4,
    0x1.c3785c79ec2d5p-4,
    0x1.917a6bc29b42cp-4,
    0x1.5f6d00a9aa419p-4,
    0x1.2d52092ce19f6p-4,
    0x1.f656e79f820ep-5,
    0x1.91f65f10dd814p-5,
    0x1.2d865759455cdp-5,
    0x1.92155f7a3667ep-6,
    0x1.921d1fcdec784p-7,
    0x0p+0,
    -0x1.921d1fcdec784p-7,
    -0x1.92155f7a3667ep-6,
    -0x1.2d865759455cdp-5,
    -0x1.91f65f10dd814p-5,
    -0x1.f656e79f820ep-5,
    -0x1.2d52092ce19f6p-4,
    -0x1.5f6d00a9aa419p-4,
    -0x1.917a6bc29b42cp-4,
    -0x1.c3785c79ec2d5p-4,
    -0x1.f564e56a9730ep-4,
    -0x1.139f0cedaf577p-3,
    -0x1.2c8106e8e613ap-3,
    -0x1.45576b1293e5ap-3,
    -0x1.5e214448b3fc6p-3,
    -0x1.76dd9de50bf31p-3,
    -0x1.8f8b83c69a60bp-3,
    -0x1.a82a025b00451p-3,
    -0x1.c0b826a7e4f63p-3,
    -0x1.d934fe5454311p-3,
    -0x1.f19f97b215f1bp-3,
    -0x1.04fb80e37fdaep-2,
    -0x1.111d262b1f677p-2,
    -0x1.1d3443f4cdb3ep-2,
    -0x1.294062ed59f06p-2,
    -0x1.35410c2e18152p-2,
    -0x1.4135c94176601p-2,
    -0x1.4d1e24278e76ap-2,
    -0x1.58f9a75ab1fddp-2,
    -0x1.64c7ddd3f27c6p-2,
    -0x1.7088530fa459fp-2,
    -0x1.7c3a9311dcce7p-2,
    -0x1.87de2a6aea963p-2,
    -0x1.9372a63bc93d7p-2,
    -0x1.9ef7943a8ed8ap-2,
    -0x1.aa6c82b6d3fcap-2,
    -0x1.b5d1009e15ccp-2,
    -0x1.c1249d8011ee7p-2,
    -0x1.cc66e9931c45ep-2,
    -0x1.d79775b86e389p-2,
    -0x1.e2b5d3806f63bp-2,
    -0x1.edc1952ef78d6p-2,
    -0x1.f8ba4dbf89abap-2,
    -0x1.01cfc874c3eb7p-1,
    -0x1.073879922ffeep-1,
    -0x1.0c9704d5d898fp-1,
    -0x1.11eb3541b4b23p-1,
    -0x1.1734d63dedb49p-1,
    -0x1.1c73b39ae68c8p-1,
    -0x1.21a799933eb59p-1,
    -0x1.26d054cdd12dfp-1,
    -0x1.2bedb25faf3eap-1,
    -0x1.30ff7fce17035p-1,
    -0x1.36058b10659f3p-1,
    -0x1.3affa292050b9p-1,
    -0x1.3fed9534556d4p-1,
    -0x1.44cf325091dd6p-1,
    -0x1.49a449b9b0939p-1,
    -0x1.4e6cabbe3e5e9p-1,
    -0x1.5328292a35596p-1,
    -0x1.57d69348cecap-1,
    -0x1.5c77bbe65018cp-1,
    -0x1.610b7551d2cdfp-1,
    -0x1.6591925f0783dp-1,
    -0x1.6a09e667f3bcdp-1,
    -0x1.6e74454eaa8afp-1,
    -0x1.72d0837efff96p-1,
    -0x1.771e75f037261p-1,
    -0x1.7b5df226aafafp-1,
    -0x1.7f8ece3571771p-1,
    -0x1.83b0e0bff976ep-1,
    -0x1.87c400fba2ebfp-1,
    -0x1.8bc806b151741p-1,
    -0x1.8fbcca3ef940dp-1,
    -0x1.93a22499263fbp-1,
    -0x1.9777ef4c7d742p-1,
    -0x1.9b3e047f38741p-1,
    -0x1.9ef43ef29af94p-1,
    -0x1.a29a7a0462782p-1,
    -0x1.a63091b02fae2p-1,
    -0x1.a9b66290ea1a3p-1,
    -0x1.ad2bc9e21d511p-1,
    -0x1.b090a581502p-1,
    -0x1.b3e4d3ef55712p-1,
    -0x1.b728345196e3ep-1,
    -0x1.ba5aa673590d2p-1,
    -0x1.bd7c0ac6f952ap-1,
    -0x1.c08c426725549p-1,
    -0x1.c38b2f180bdb1p-1,
    -0x1.c678b3488739bp-1,
    -0x1.c954b213411f5p-1,
    -0x1.cc1f0f3fcfc5cp-1,
    -0x1.ced7af43cc773p-1,
    -0x1.d17e7743e35dcp-1,
    -0x1.d4134d14dc93ap-1,
    -0x1.d696173c9e68bp-1,
    -0x1.d906bcf328d46p-1,
    -0x1.db6526238a09bp-1,
    -0x1.ddb13b6ccc23cp-1,
    -0x1.dfeae622dbe2bp-1,
    -0x1.e212104f686e5p-1,
    -0x1.e426a4b2bc17ep-1,
    -0x1.e6288ec48e112p-1,
    -0x1.e817bab4cd10dp-1,
    -0x1.e9f4156c62ddap-1,
    -0x1.ebbd8c8df0b74p-1,
    -0x1.ed740e7684963p-1,
    -0x1.ef178a3e473c2p-1,
    -0x1.f0a7efb9230d7p-1,
    -0x1.f2252f7763adap-1,
    -0x1.f38f3ac64e589p-1,
    -0x1.f4e603b0b2f2dp-1,
    -0x1.f6297cff75cbp-1,
    -0x1.f7599a3a12077p-1,
    -0x1.f8764fa714ba9p-1,
    -0x1.f97f924c9099bp-1,
    -0x1.fa7557f08a517p-1,
    -0x1.fb5797195d741p-1,
    -0x1.fc26470e19fd3p-1,
    -0x1.fce15fd6da67bp-1,
    -0x1.fd88da3d12526p-1,
    -0x1.fe1cafcbd5b09p-1,
    -0x1.fe9cdad01883ap-1,
    -0x1.ff095658e71adp-1,
    -0x1.ff621e3796d7ep-1,
    -0x1.ffa72effef75dp-1,
    -0x1.ffd886084cd0dp-1,
    -0x1.fff62169b92dbp-1,
    -0x1p+0,
    -0x1.fff62169b92dbp-1,
    -0x1.ffd886084cd0dp-1,
    -0x1.ffa72effef75dp-1,
    -0x1.ff621e3796d7ep-1,
    -0x1.ff095658e71adp-1,
    -0x1.fe9cdad01883ap-1,
    -0x1.fe1cafcbd5b09p-1,
    -0x1.fd88da3d12526p-1,
    -0x1.fce15fd6da67bp-1,
    -0x1.fc26470e19fd3p-1,
    -0x1.fb5797195d741p-1,
    -0x1.fa7557f08a517p-1,
    -0x1.f97f924c9099bp-1,
    -0x1.f8764fa714ba9p-1,
    -0x1.f7599a3a12077p-1,
    -0x1.f6297cff75cbp-1,
    -0x1.f4e603b0b2f2dp-1,
    -0x1.f38f3ac64e589p-1,
    -0x1.f2252f7763adap-1,
    -0x1.f0a7efb9230d7p-1,
    -0x1.ef178a3e473c2p-1,
    -0x1.ed740e7684963p-1,
    -0x1.ebbd8c8df0b74p-1,
    -0x1.e9f4156c62ddap-1,
    -0x1.e817bab4cd10dp-1,
    -0x1.e6288ec48e112p-1,
    -0x1.e426a4b2bc17ep-1,
    -0x1.e212104f686e5p-1,
    -0x1.dfeae622dbe2bp-1,
    -0x1.ddb13b6ccc23cp-1,
    -0x1.db6526238a09bp-1,
    -0x1.d906bcf328d46p-1,
    -0x1.d696173c9e68bp-1,
    -0x1.d4134d14dc93ap-1,
    -0x1.d17e7743e35dcp-1,
    -0x1.ced7af43cc773p-1,
    -0x1.cc1f0f3fcfc5cp-1,
    -0x1.c954b213411f5p-1,
    -0x1.c678b3488739bp-1,
    -0x1.c38b2f180bdb1p-1,
    -0x1.c08c426725549p-1,
    -0x1.bd7c0ac6f952ap-1,
    -0x1.ba5aa673590d2p-1,
    -0x1.b728345196e3ep-1,
    -0x1.b3e4d3ef55712p-1,
    -0x1.b090a581502p-1,
    -0x1.ad2bc9e21d511p-1,
    -0x1.a9b66290ea1a3p-1,
    -0x1.a63091b02fae2p-1,
    -0x1.a29a7a0462782p-1,
    -0x1.9ef43ef29af94p-1,
    -0x1.9b3e047f38741p-1,
    -0x1.9777ef4c7d742p-1,
    -0x1.93a22499263fbp-1,
    -0x1.8fbcca3ef940dp-1,
    -0x1.8bc806b151741p-1,
    -0x1.87c400fba2ebfp-1,
    -0x1.83b0e0bff976ep-1,
    -0x1.7f8ece3571771p-1,
    -0x1.7b5df226aafafp-1,
    -0x1.771e75f037261p-1,
    -0x1.72d0837efff96p-1,
    -0x1.6e74454eaa8afp-1,
    -0x1.6a09e667f3bcdp-1,
    -0x1.6591925f0783dp-1,
    -0x1.610b7551d2cdfp-1,
    -0x1.5c77bbe65018cp-1,
    -0x1.57d69348cecap-1,
    -0x1.5328292a35596p-1,
    -0x1.4e6cabbe3e5e9p-1,
    -0x1.49a449b9b0939p-1,
    -0x1.44cf325091dd6p-1,
    -0x1.3fed9534556d4p-1,
    -0x1.3affa292050b9p-1,
    -0x1.36058b10659f3p-1,
    -0x1.30ff7fce17035p-1,
    -0x1.2bedb25faf3eap-1,
    -0x1.26d054cdd12dfp-1,
    -0x1.21a799933eb59p-1,
    -0x1.1c73b39ae68c8p-1,
    -0x1.1734d63dedb49p-1,
    -0x1.11eb3541b4b23p-1,
    -0x1.0c9704d5d898fp-1,
    -0x1.073879922ffeep-1,
    -0x1.01cfc874c3eb7p-1,
    -0x1.f8ba4dbf89abap-2,
    -0x1.edc1952ef78d6p-2,
    -0x1.e2b5d3806f63bp-2,
    -0x1.d79775b86e389p-2,
    -0x1.cc66e9931c45ep-2,
    -0x1.c1249d8011ee7p-2,
    -0x1.b5d1009e15ccp-2,
    -0x1.aa6c82b6d3fcap-2,
    -0x1.9ef7943a8ed8ap-2,
    -0x1.9372a63bc93d7p-2,
    -0x1.87de2a6aea963p-2,
    -0x1.7c3a9311dcce7p-2,
    -0x1.7088530fa459fp-2,
    -0x1.64c7ddd3f27c6p-2,
    -0x1.58f9a75ab1fddp-2,
    -0x1.4d1e24278e76ap-2,
    -0x1.4135c94176601p-2,
    -0x1.35410c2e18152p-2,
    -0x1.294062ed59f06p-2,
    -0x1.1d3443f4cdb3ep-2,
    -0x1.111d262b1f677p-2,
    -0x1.04fb80e37fdaep-2,
    -0x1.f19f97b215f1bp-3,
    -0x1.d934fe5454311p-3,
    -0x1.c0b826a7e4f63p-3,
    -0x1.a82a025b00451p-3,
    -0x1.8f8b83c69a60bp-3,
    -0x1.76dd9de50bf31p-3,
    -0x1.5e214448b3fc6p-3,
    -0x1.45576b1293e5ap-3,
    -0x1.2c8106e8e613ap-3,
    -0x1.139f0cedaf577p-3,
    -0x1.f564e56a9730ep-4,
    -0x1.c3785c79ec2d5p-4,
    -0x1.917a6bc29b42cp-4,
    -0x1.5f6d00a9aa419p-4,
    -0x1.2d52092ce19f6p-4,
    -0x1.f656e79f820ep-5,
    -0x1.91f65f10dd814p-5,
    -0x1.2d865759455cdp-5,
    -0x1.92155f7a3667ep-6,
    -0x1.921d1fcdec784p-7,
};

// {sin, cos}(j*pi/256) for j = 0..639, each rounded to double: the turn
// and a quarter more, so that entry j + 128 is {cos, -sin} of j and the
// double path takes sine and cosine as one pair of lanes.
alignas(16) const double kM3dSinCosTurn[640][2] = {
    {0x0p+0, 0x1p+0},                                // 0
    {0x1.921d1fcdec784p-7, 0x1.fff62169b92dbp-1},    // 1
    {0x1.92155f7a3667ep-6, 0x1.ffd886084cd0dp-1},    // 2
    {0x1.2d865759455cdp-5, 0x1.ffa72effef75dp-1},    // 3
    {0x1.91f65f10dd814p-5, 0x1.ff621e3796d7ep-1},    // 4
    {0x1.f656e79f820ep-5, 0x1.ff095658e71adp-1},     // 5
    {0x1.2d52092ce19f6p-4, 0x1.fe9cdad01883ap-1},    // 6
    {0x1.5f6d00a9aa419p-4, 0x1.fe1cafcbd5b09p-1},    // 7
    {0x1.917a6bc29b42cp-4, 0x1.fd88da3d12526p-1},    // 8
    {0x1.c3785c79ec2d5p-4, 0x1.fce15fd6da67bp-1},    // 9
    {0x1.f564e56a9730ep-4, 0x1.fc26470e19fd3p-1},    // 10
    {0x1.139f0cedaf577p-3, 0x1.fb5797195d741p-1},    // 11
    {0x1.2c8106e8e613ap-3, 0x1.fa7557f08a517p-1},    // 12
    {0x1.45576b1293e5ap-3, 0x1.f97f924c9099bp-1},    // 13
    {0x1.5e214448b3fc6p-3, 0x1.f8764fa714ba9p-1},    // 14
    {0x1.76dd9de50bf31p-3, 0x1.f7599a3a12077p-1},    // 15
    {0x1.8f8b83c69a60bp-3, 0x1.f6297cff75cbp-1},     // 16
    {0x1.a82a025b00451p-3, 0x1.f4e603b0b2f2dp-1},    // 17
    {0x1.c0b826a7e4f63p-3, 0x1.f38f3ac64e589p-1},    // 18
    {0x1.d934fe5454311p-3, 0x1.f2252f7763adap-1},    // 19
    {0x1.f19f97b215f1bp-3, 0x1.f0a7efb9230d7p-1},    // 20
    {0x1.04fb80e37fdaep-2, 0x1.ef178a3e473c2p-1},    // 21
    {0x1.111d262b1f677p-2, 0x1.ed740e7684963p-1},    // 22
    {0x1.1d3443f4cdb3ep-2, 0x1.ebbd8c8df0b74p-1},    // 23
    {0x1.294062ed59f06p-2, 0x1.e9f4156c62ddap-1},    // 24
    {0x1.35410c2e18152p-2, 0x1.e817bab4cd10dp-1},    // 25
    {0x1.4135c94176601p-2, 0x1.e6288ec48e112p-1},    // 26
    {0x1.4d1e24278e76ap-2, 0x1.e426a4b2bc17ep-1},    // 27
    {0x1.58f9a75ab1fddp-2, 0x1.e212104f686e5p-1},    // 28
    {0x1.64c7ddd3f27c6p-2, 0x1.dfeae622dbe2bp-1},    // 29
    {0x1.7088530fa459fp-2, 0x1.ddb13b6ccc23cp-1},    // 30
    {0x1.7c3a9311dcce7p-2, 0x1.db6526238a09bp-1},    // 31
    {0x1.87de2a6aea963p-2, 0x1.d906bcf328d46p-1},    // 32
    {0x1.9372a63bc93d7p-2, 0x1.d696173c9e68bp-1},    // 33
    {0x1.9ef7943a8ed8ap-2, 0x1.d4134d14dc93ap-1},    // 34
    {0x1.aa6c82b6d3fcap-2, 0x1.d17e7743e35dcp-1},    // 35
    {0x1.b5d1009e15ccp-2, 0x1.ced7af43cc773p-1},     // 36
    {0x1.c1249d8011ee7p-2, 0x1.cc1f0f3fcfc5cp-1},    // 37
    {0x1.cc66e9931c45ep-2, 0x1.c954b213411f5p-1},    // 38
    {0x1.d79775b86e389p-2, 0x1.c678b3488739bp-1},    // 39
    {0x1.e2b5d3806f63bp-2, 0x1.c38b2f180bdb1p-1},    // 40
    {0x1.edc1952ef78d6p-2, 0x1.c08c426725549p-1},    // 41
    {0x1.f8ba4dbf89abap-2, 0x1.bd7c0ac6f952ap-1},    // 42
    {0x1.01cfc874c3eb7p-1, 0x1.ba5aa673590d2p-1},    // 43
    {0x1.073879922ffeep-1, 0x1.b728345196e3ep-1},    // 44
    {0x1.0c9704d5d898fp-1, 0x1.b3e4d3ef55712p-1},    // 45
    {0x1.11eb3541b4b23p-1, 0x1.b090a581502p-1},      // 46
    {0x1.1734d63dedb49p-1, 0x1.ad2bc9e21d511p-1},    // 47
    {0x1.1c73b39ae68c8p-1, 0x1.a9b66290ea1a3p-1},    // 48
    {0x1.21a799933eb59p-1, 0x1.a63091b02fae2p-1},    // 49
    {0x1.26d054cdd12dfp-1, 0x1.a29a7a0462782p-1},    // 50
    {0x1.2bedb25faf3eap-1, 0x1.9ef43ef29af94p-1},    // 51
    {0x1.30ff7fce17035p-1, 0x1.9b3e047f38741p-1},    // 52
    {0x1.36058b10659f3p-1, 0x1.9777ef4c7d742p-1},    // 53
    {0x1.3affa292050b9p-1, 0x1.93a22499263fbp-1},    // 54
    {0x1.3fed9534556d4p-1, 0x1.8fbcca3ef940dp-1},    // 55
    {0x1.44cf325091dd6p-1, 0x1.8bc806b151741p-1},    // 56
    {0x1.49a449b9b0939p-1, 0x1.87c400fba2ebfp-1},    // 57
    {0x1.4e6cabbe3e5e9p-1, 0x1.83b0e0bff976ep-1},    // 58
    {0x1.5328292a35596p-1, 0x1.7f8ece3571771p-1},    // 59
    {0x1.57d69348cecap-1, 0x1.7b5df226aafafp-1},     // 60
    {0x1.5c77bbe65018cp-1, 0x1.771e75f037261p-1},    // 61
    {0x1.610b7551d2cdfp-1, 0x1.72d0837efff96p-1},    // 62
    {0x1.6591925f0783dp-1, 0x1.6e74454eaa8afp-1},    // 63
    {0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bcdp-1},    // 64
    {0x1.6e74454eaa8afp-1, 0x1.6591925f0783dp-1},    // 65
    {0x1.72d0837efff96p-1, 0x1.610b7551d2cdfp-1},    // 66
    {0x1.771e75f037261p-1, 0x1.5c77bbe65018cp-1},    // 67
    {0x1.7b5df226aafafp-1, 0x1.57d69348cecap-1},     // 68
    {0x1.7f8ece3571771p-1, 0x1.5328292a35596p-1},    // 69
    {0x1.83b0e0bff976ep-1, 0x1.4e6cabbe3e5e9p-1},    // 70
    {0x1.87c400fba2ebfp-1, 0x1.49a449b9b0939p-1},    // 71
    {0x1.8bc806b151741p-1, 0x1.44cf325091dd6p-1},    // 72
    {0x1.8fbcca3ef940dp-1, 0x1.3fed9534556d4p-1},    // 73
    {0x1.93a22499263fbp-1, 0x1.3affa292050b9p-1},    // 74
    {0x1.9777ef4c7d742p-1, 0x1.36058b10659f3p-1},    // 75
    {0x1.9b3e047f38741p-1, 0x1.30ff7fce17035p-1},    // 76
    {0x1.9ef43ef29af94p-1, 0x1.2bedb25faf3eap-1},    // 77
    {0x1.a29a7a0462782p-1, 0x1.26d054cdd12dfp-1},    // 78
    {0x1.a63091b02fae2p-1, 0x1.21a799933eb59p-1},    // 79
    {0x1.a9b66290ea1a3p-1, 0x1.1c73b39ae68c8p-1},    // 80
    {0x1.ad2bc9e21d511p-1, 0x1.1734d63dedb49p-1},    // 81
    {0x1.b090a581502p-1, 0x1.11eb3541b4b23p-1},      // 82
    {0x1.b3e4d3ef55712p-1, 0x1.0c9704d5d898fp-1},    // 83
    {0x1.b728345196e3ep-1, 0x1.073879922ffeep-1},    // 84
    {0x1.ba5aa673590d2p-1, 0x1.01cfc874c3eb7p-1},    // 85
    {0x1.bd7c0ac6f952ap-1, 0x1.f8ba4dbf89abap-2},    // 86
    {0x1.c08c426725549p-1, 0x1.edc1952ef78d6p-2},    // 87
    {0x1.c38b2f180bdb1p-1, 0x1.e2b5d3806f63bp-2},    // 88
    {0x1.c678b3488739bp-1, 0x1.d79775b86e389p-2},    // 89
    {0x1.c954b213411f5p-1, 0x1.cc66e9931c45ep-2},    // 90
    {0x1.cc1f0f3fcfc5cp-1, 0x1.c1249d8011ee7p-2},    // 91
    {0x1.ced7af43cc773p-1, 0x1.b5d1009e15ccp-2},     // 92
    {0x1.d17e7743e35dcp-1, 0x1.aa6c82b6d3fcap-2},    // 93
    {0x1.d4134d14dc93ap-1, 0x1.9ef7943a8ed8ap-2},    // 94
    {0x1.d696173c9e68bp-1, 0x1.9372a63bc93d7p-2},    // 95
    {0x1.d906bcf328d46p-1, 0x1.87de2a6aea963p-2},    // 96
    {0x1.db6526238a09bp-1, 0x1.7c3a9311dcce7p-2},    // 97
    {0x1.ddb13b6ccc23cp-1, 0x1.7088530fa459fp-2},    // 98
    {0x1.dfeae622dbe2bp-1, 0x1.64c7ddd3f27c6p-2},    // 99
    {0x1.e212104f686e5p-1, 0x1.58f9a75ab1fddp-2},    // 100
    {0x1.e426a4b2bc17ep-1, 0x1.4d1e24278e76ap-2},    // 101
    {0x1.e6288ec48e112p-1, 0x1.4135c94176601p-2},    // 102
    {0x1.e817bab4cd10dp-1, 0x1.35410c2e18152p-2},    // 103
    {0x1.e9f4156c62ddap-1, 0x1.294062ed59f06p-2},    // 104
    {0x1.ebbd8c8df0b74p-1, 0x1.1d3443f4cdb3ep-2},    // 105
    {0x1.ed740e7684963p-1, 0x1.111d262b1f677p-2},    // 106
    {0x1.ef178a3e473c2p-1, 0x1.04fb80e37fdaep-2},    // 107
    {0x1.f0a7efb9230d7p-1, 0x1.f19f97b215f1bp-3},    // 108
    {0x1.f2252f7763adap-1, 0x1.d934fe5454311p-3},    // 109
    {0x1.f38f3ac64e589p-1, 0x1.c0b826a7e4f63p-3},    // 110
    {0x1.f4e603b0b2f2dp-1, 0x1.a82a025b00451p-3},    // 111
    {0x1.f6297cff75cbp-1, 0x1.8f8b83c69a60bp-3},     // 112
    {0x1.f7599a3a12077p-1, 0x1.76dd9de50bf31p-3},    // 113
    {0x1.f8764fa714ba9p-1, 0x1.5e214448b3fc6p-3},    // 114
    {0x1.f97f924c9099bp-1, 0x1.45576b1293e5ap-3},    // 115
    {0x1.fa7557f08a517p-1, 0x1.2c8106e8e613ap-3},    // 116
    {0x1.fb5797195d741p-1, 0x1.139f0cedaf577p-3},    // 117
    {0x1.fc26470e19fd3p-1, 0x1.f564e56a9730ep-4},    // 118
    {0x1.fce15fd6da67bp-1, 0x1.c3785c79ec2d5p-4},    // 119
    {0x1.fd88da3d12526p-1, 0x1.917a6bc29b42cp-4},    // 120
    {0x1.fe1cafcbd5b09p-1, 0x1.5f6d00a9aa419p-4},    // 121
    {0x1.fe9cdad01883ap-1, 0x1.2d52092ce19f6p-4},    // 122
    {0x1.ff095658e71adp-1, 0x1.f656e79f820ep-5},     // 123
    {0x1.ff621e3796d7ep-1, 0x1.91f65f10dd814p-5},    // 124
    {0x1.ffa72effef75dp-1, 0x1.2d865759455cdp-5},    // 125
    {0x1.ffd886084cd0dp-1, 0x1.92155f7a3667ep-6},    // 126
    {0x1.fff62169b92dbp-1, 0x1.921d1fcdec784p-7},    // 127
    {0x1p+0, 0x0p+0},                                // 128
    {0x1.fff62169b92dbp-1, -0x1.921d1fcdec784p-7},   // 129
    {0x1.ffd886084cd0dp-1, -0x1.92155f7a3667ep-6},   // 130
    {0x1.ffa72effef75dp-1, -0x1.2d865759455cdp-5},   // 131
    {0x1.ff621e3796d7ep-1, -0x1.91f65f10dd814p-5},   // 132
    {0x1.ff095658e71adp-1, -0x1.f656e79f820ep-5},    // 133
    {0x1.fe9cdad01883ap-1, -0x1.2d52092ce19f6p-4},   // 134
    {0x1.fe1cafcbd5b09p-1, -0x1.5f6d00a9aa419p-4},   // 135
    {0x1.fd88da3d12526p-1, -0x1.917a6bc29b42cp-4},   // 136
    {0x1.fce15fd6da67bp-1, -0x1.c3785c79ec2d5p-4},   // 137
    {0x1.fc26470e19fd3p-1, -0x1.f564e56a9730ep-4},   // 138
    {0x1.fb5797195d741p-1, -0x1.139f0cedaf577p-3},   // 139
    {0x1.fa7557f08a517p-1, -0x1.2c8106e8e613ap-3},   // 140
    {0x1.f97f924c9099bp-1, -0x1.45576b1293e5ap-3},   // 141
    {0x1.f8764fa714ba9p-1, -0x1.5e214448b3fc6p-3},   // 142
    {0x1.f7599a3a12077p-1, -0x1.76dd9de50bf31p-3},   // 143
    {0x1.f6297cff75cbp-1, -0x1.8f8b83c69a60bp-3},    // 144
    {0x1.f4e603b0b2f2dp-1, -0x1.a82a025b00451p-3},   // 145
    {0x1.f38f3ac64e589p-1, -0x1.c0b826a7e4f63p-3},   // 146
    {0x1.f2252f7763adap-1, -0x1.d934fe5454311p-3},   // 147
    {0x1.f0a7efb9230d7p-1, -0x1.f19f97b215f1bp-3},   // 148
    {0x1.ef178a3e473c2p-1, -0x1.04fb80e37fdaep-2},   // 149
    {0x1.ed740e7684963p-1, -0x1.111d262b1f677p-2},   // 150
    {0x1.ebbd8c8df0b74p-1, -0x1.1d3443f4cdb3ep-2},   // 151
    {0x1.e9f4156c62ddap-1, -0x1.294062ed59f06p-2},   // 152
    {0x1.e817bab4cd10dp-1, -0x1.35410c2e18152p-2},   // 153
    {0x1.e6288ec48e112p-1, -0x1.4135c94176601p-2},   // 154
    {0x1.e426a4b2bc17ep-1, -0x1.4d1e24278e76ap-2},   // 155
    {0x1.e212104f686e5p-1, -0x1.58f9a75ab1fddp-2},   // 156
    {0x1.dfeae622dbe2bp-1, -0x1.64c7ddd3f27c6p-2},   // 157
    {0x1.ddb13b6ccc23cp-1, -0x1.7088530fa459fp-2},   // 158
    {0x1.db6526238a09bp-1, -0x1.7c3a9311dcce7p-2},   // 159
    {0x1.d906bcf328d46p-1, -0x1.87de2a6aea963p-2},   // 160
    {0x1.d696173c9e68bp-1, -0x1.9372a63bc93d7p-2},   // 161
    {0x1.d4134d14dc93ap-1, -0x1.9ef7943a8ed8ap-2},   // 162
    {0x1.d17e7743e35dcp-1, -0x1.aa6c82b6d3fcap-2},   // 163
    {0x1.ced7af43cc773p-1, -0x1.b5d1009e15ccp-2},    // 164
    {0x1.cc1f0f3fcfc5cp-1, -0x1.c1249d8011ee7p-2},   // 165
    {0x1.c954b213411f5p-1, -0x1.cc66e9931c45ep-2},   // 166
    {0x1.c678b3488739bp-1, -0x1.d79775b86e389p-2},   // 167
    {0x1.c38b2f180bdb1p-1, -0x1.e2b5d3806f63bp-2},   // 168
    {0x1.c08c426725549p-1, -0x1.edc1952ef78d6p-2},   // 169
    {0x1.bd7c0ac6f952ap-1, -0x1.f8ba4dbf89abap-2},   // 170
    {0x1.ba5aa673590d2p-1, -0x1.01cfc874c3eb7p-1},   // 171
    {0x1.b728345196e3ep-1, -0x1.073879922ffeep-1},   // 172
    {0x1.b3e4d3ef55712p-1, -0x1.0c9704d5d898fp-1},   // 173
    {0x1.b090a581502p-1, -0x1.11eb3541b4b23p-1},     // 174
    {0x1.ad2bc9e21d511p-1, -0x1.1734d63dedb49p-1},   // 175
    {0x1.a9b66290ea1a3p-1, -0x1.1c73b39ae68c8p-1},   // 176
    {0x1.a63091b02fae2p-1, -0x1.21a799933eb59p-1},   // 177
    {0x1.a29a7a0462782p-1, -0x1.26d054cdd12dfp-1},   // 178
    {0x1.9ef43ef29af94p-1, -0x1.2bedb25faf3eap-1},   // 179
    {0x1.9b3e047f38741p-1, -0x1.30ff7fce17035p-1},   // 180
    {0x1.9777ef4c7d742p-1, -0x1.36058b10659f3p-1},   // 181
    {0x1.93a22499263fbp-1, -0x1.3affa292050b9p-1},   // 182
    {0x1.8fbcca3ef940dp-1, -0x1.3fed9534556d4p-1},   // 183
    {0x1.8bc806b151741p-1, -0x1.44cf325091dd6p-1},   // 184
    {0x1.87c400fba2ebfp-1, -0x1.49a449b9b0939p-1},   // 185
    {0x1.83b0e0bff976ep-1, -0x1.4e6cabbe3e5e9p-1},   // 186
    {0x1.7f8ece3571771p-1, -0x1.5328292a35596p-1},   // 187
    {0x1.7b5df226aafafp-1, -0x1.57d69348cecap-1},    // 188
    {0x1.771e75f037261p-1, -0x1.5c77bbe65018cp-1},   // 189
    {0x1.72d0837efff96p-1, -0x1.610b7551d2cdfp-1},   // 190
    {0x1.6e74454eaa8afp-1, -0x1.6591925f0783dp-1},   // 191
    {0x1.6a09e667f3bcdp-1, -0x1.6a09e667f3bcdp-1},   // 192
    {0x1.6591925f0783dp-1, -0x1.6e74454eaa8afp-1},   // 193
    {0x1.610b7551d2cdfp-1, -0x1.72d0837efff96p-1},   // 194
    {0x1.5c77bbe65018cp-1, -0x1.771e75f037261p-1},   // 195
    {0x1.57d69348cecap-1, -0x1.7b5df226aafafp-1},    // 196
    {0x1.5328292a35596p-1, -0x1.7f8ece3571771p-1},   // 197
    {0x1.4e6cabbe3e5e9p-1, -0x1.83b0e0bff976ep-1},   // 198
    {0x1.49a449b9b0939p-1, -0x1.87c400fba2ebfp-1},   // 199
    {0x1.44cf325091dd6p-1, -0x1.8bc806b151741p-1},   // 200
    {0x1.3fed9534556d4p-1, -0x1.8fbcca3ef940dp-1},   // 201
    {0x1.3affa292050b9p-1, -0x1.93a22499263fbp-1},   // 202
    {0x1.36058b10659f3p-1, -0x1.9777ef4c7d742p-1},   // 203
    {0x1.30ff7fce17035p-1, -0x1.9b3e047f38741p-1},   // 204
    {0x1.2bedb25faf3eap-1, -0x1.9ef43ef29af94p-1},   // 205
    {0x1.26d054cdd12dfp-1, -0x1.a29a7a0462782p-1},   // 206
    {0x1.21a799933eb59p-1, -0x1.a63091b02fae2p-1},   // 207
    {0x1.1c73b39ae68c8p-1, -0x1.a9b66290ea1a3p-1},   // 208
    {0x1.1734d63dedb49p-1, -0x1.ad2bc9e21d511p-1},   // 209
    {0x1.11eb3541b4b23p-1, -0x1.b090a581502p-1},     // 210
    {0x1.0c9704d5d898fp-1, -0x1.b3e4d3ef55712p-1},   // 211
    {0x1.073879922ffeep-1, -0x1.b728345196e3ep-1},   // 212
    {0x1.01cfc874c3eb7p-1, -0x1.ba5aa673590d2p-1},   // 213
    {0x1.f8ba4dbf89abap-2, -0x1.bd7c0ac6f952ap-1},   // 214
    {0x1.edc1952ef78d6p-2, -0x1.c08c426725549p-1},   // 215
    {0x1.e2b5d3806f63bp-2, -0x1.c38b2f180bdb1p-1},   // 216
    {0x1.d79775b86e389p-2, -0x1.c678b3488739bp-1},   // 217
    {0x1.cc66e9931c45ep-2, -0x1.c954b213411f5p-1},   // 218
    {0x1.c1249d8011ee7p-2, -0x1.cc1f0f3fcfc5cp-1},   // 219
    {0x1.b5d1009e15ccp-2, -0x1.ced7af43cc773p-1},    // 220
    {0x1.aa6c82b6d3fcap-2, -0x1.d17e7743e35dcp-1},   // 221
    {0x1.9ef7943a8ed8ap-2, -0x1.d4134d14dc93ap-1},   // 222
    {0x1.9372a63bc93d7p-2, -0x1.d696173c9e68bp-1},   // 223
    {0x1.87de2a6aea963p-2, -0x1.d906bcf328d46p-1},   // 224
    {0x1.7c3a9311dcce7p-2, -0x1.db6526238a09bp-1},   // 225
    {0x1.7088530fa459fp-2, -0x1.ddb13b6ccc23cp-1},   // 226
    {0x1.64c7ddd3f27c6p-2, -0x1.dfeae622dbe2bp-1},   // 227
    {0x1.58f9a75ab1fddp-2, -0x1.e212104f686e5p-1},   // 228
    {0x1.4d1e24278e76ap-2, -0x1.e426a4b2bc17ep-1},   // 229
    {0x1.4135c94176601p-2, -0x1.e6288ec48e112p-1},   // 230
    {0x1.35410c2e18152p-2, -0x1.e817bab4cd10dp-1},   // 231
    {0x1.294062ed59f06p-2, -0x1.e9f4156c62ddap-1},   // 232
    {0x1.1d3443f4cdb3ep-2, -0x1.ebbd8c8df0b74p-1},   // 233
    {0x1.111d262b1f677p-2, -0x1.ed740e7684963p-1},   // 234
    {0x1.04fb80e37fdaep-2, -0x1.ef178a3e473c2p-1},   // 235
    {0x1.f19f97b215f1bp-3, -0x1.f0a7efb9230d7p-1},   // 236
    {0x1.d934fe5454311p-3, -0x1.f2252f7763adap-1},   // 237
    {0x1.c0b826a7e4f63p-3, -0x1.f38f3ac64e589p-1},   // 238
    {0x1.a82a025b00451p-3, -0x1.f4e603b0b2f2dp-1},   // 239
    {0x1.8f8b83c69a60bp-3, -0x1.f6297cff75cbp-1},    // 240
    {0x1.76dd9de50bf31p-3, -0x1.f7599a3a12077p-1},   // 241
    {0x1.5e214448b3fc6p-3, -0x1.f8764fa714ba9p-1},   // 242
    {0x1.45576b1293e5ap-3, -0x1.f97f924c9099bp-1},   // 243
    {0x1.2c8106e8e613ap-3, -0x1.fa7557f08a517p-1},   // 244
    {0x1.139f0cedaf577p-3, -0x1.fb5797195d741p-1},   // 245
    {0x1.f564e56a9730ep-4, -0x1.fc26470e19fd3p-1},   // 246
    {0x1.c3785c79ec2d5p-4, -0x1.fce15fd6da67bp-1},   // 247
    {0x1.917a6bc29b42cp-4, -0x1.fd88da3d12526p-1},   // 248
    {0x1.5f6d00a9aa419p-4, -0x1.fe1cafcbd5b09p-1},   // 249
    {0x1.2d52092ce19f6p-4, -0x1.fe9cdad01883ap-1},   // 250
    {0x1.f656e79f820ep-5, -0x1.ff095658e71adp-1},    // 251
    {0x1.91f65f10dd814p-5, -0x1.ff621e3796d7ep-1},   // 252
    {0x1.2d865759455cdp-5, -0x1.ffa72effef75dp-1},   // 253
    {0x1.92155f7a3667ep-6, -0x1.ffd886084cd0dp-1},   // 254
    {0x1.921d1fcdec784p-7, -0x1.fff62169b92dbp-1},   // 255
    {0x0p+0, -0x1p+0},                               // 256
    {-0x1.921d1fcdec784p-7, -0x1.fff62169b92dbp-1},  // 257
    {-0x1.92155f7a3667ep-6, -0x1.ffd886084cd0dp-1},  // 258
    {-0x1.2d865759455cdp-5, -0x1.ffa72effef75dp-1},  // 259
    {-0x1.91f65f10dd814p-5, -0x1.ff621e3796d7ep-1},  // 260
    {-0x1.f656e79f820ep-5, -0x1.ff095658e71adp-1},   // 261
    {-0x1.2d52092ce19f6p-4, -0x1.fe9cdad01883ap-1},  // 262
    {-0x1.5f6d00a9aa419p-4, -0x1.fe1cafcbd5b09p-1},  // 263
    {-0x1.917a6bc29b42cp-4, -0x1.fd88da3d12526p-1},  // 264
    {-0x1.c3785c79ec2d5p-4, -0x1.fce15fd6da67bp-1},  // 265
    {-0x1.f564e56a9730ep-4, -0x1.fc26470e19fd3p-1},  // 266
    {-0x1.139f0cedaf577p-3, -0x1.fb5797195d741p-1},  // 267
    {-0x1.2c8106e8e613ap-3, -0x1.fa7557f08a517p-1},  // 268
    {-0x1.45576b1293e5ap-3, -0x1.f97f924c9099bp-1},  // 269
    {-0x1.5e214448b3fc6p-3, -0x1.f8764fa714ba9p-1},  // 270
    {-0x1.76dd9de50bf31p-3, -0x1.f7599a3a12077p-1},  // 271
    {-0x1.8f8b83c69a60bp-3, -0x1.f6297cff75cbp-1},   // 272
    {-0x1.a82a025b00451p-3, -0x1.f4e603b0b2f2dp-1},  // 273
    {-0x1.c0b826a7e4f63p-3, -0x1.f38f3ac64e589p-1},  // 274
    {-0x1.d934fe5454311p-3, -0x1.f2252f7763adap-1},  // 275
    {-0x1.f19f97b215f1bp-3, -0x1.f0a7efb9230d7p-1},  // 276
    {-0x1.04fb80e37fdaep-2, -0x1.ef178a3e473c2p-1},  // 277
    {-0x1.111d262b1f677p-2, -0x1.ed740e7684963p-1},  // 278
    {-0x1.1d3443f4cdb3ep-2, -0x1.ebbd8c8df0b74p-1},  // 279
    {-0x1.294062ed59f06p-2, -0x1.e9f4156c62ddap-1},  // 280
    {-0x1.35410c2e18152p-2, -0x1.e817bab4cd10dp-1},  // 281
    {-0x1.4135c94176601p-2, -0x1.e6288ec48e112p-1},  // 282
    {-0x1.4d1e24278e76ap-2, -0x1.e426a4b2bc17ep-1},  // 283
    {-0x1.58f9a75ab1fddp-2, -0x1.e212104f686e5p-1},  // 284
    {-0x1.64c7ddd3f27c6p-2, -0x1.dfeae622dbe2bp-1},  // 285
    {-0x1.7088530fa459fp-2, -0x1.ddb13b6ccc23cp-1},  // 286
    {-0x1.7c3a9311dcce7p-2, -0x1.db6526238a09bp-1},  // 287
    {-0x1.87de2a6aea963p-2, -0x1.d906bcf328d46p-1},  // 288
    {-0x1.9372a63bc93d7p-2, -0x1.d696173c9e68bp-1},  // 289
    {-0x1.9ef7943a8ed8ap-2, -0x1.d4134d14dc93ap-1},  // 290
    {-0x1.aa6c82b6d3fcap-2, -0x1.d17e7743e35dcp-1},  // 291
    {-0x1.b5d1009e15ccp-2, -0x1.ced7af43cc773p-1},   // 292
    {-0x1.c1249d8011ee7p-2, -0x1.cc1f0f3fcfc5cp-1},  // 293
    {-0x1.cc66e9931c45ep-2, -0x1.c954b213411f5p-1},  // 294
    {-0x1.d79775b86e389p-2, -0x1.c678b3488739bp-1},  // 295
    {-0x1.e2b5d3806f63bp-2, -0x1.c38b2f180bdb1p-1},  // 296
    {-0x1.edc1952ef78d6p-2, -0x1.c08c426725549p-1},  // 297
    {-0x1.f8ba4dbf89abap-2, -0x1.bd7c0ac6f952ap-1},  // 298
    {-0x1.01cfc874c3eb7p-1, -0x1.ba5aa673590d2p-1},  // 299
    {-0x1.073879922ffeep-1, -0x1.b728345196e3ep-1},  // 300
    {-0x1.0c9704d5d898fp-1, -0x1.b3e4d3ef55712p-1},  // 301
    {-0x1.11eb3541b4b23p-1, -0x1.b090a581502p-1},    // 302
    {-0x1.1734d63dedb49p-1, -0x1.ad2bc9e21d511p-1},  // 303
    {-0x1.1c73b39ae68c8p-1, -0x1.a9b66290ea1a3p-1},  // 304
    {-0x1.21a799933eb59p-1, -0x1.a63091b02fae2p-1},  // 305
    {-0x1.26d054cdd12dfp-1, -0x1.a29a7a0462782p-1},  // 306
    {-0x1.2bedb25faf3eap-1, -0x1.9ef43ef29af94p-1},  // 307
    {-0x1.30ff7fce17035p-1, -0x1.9b3e047f38741p-1},  // 308
    {-0x1.36058b10659f3p-1, -0x1.9777ef4c7d742p-1},  // 309
    {-0x1.3affa292050b9p-1, -0x1.93a22499263fbp-1},  // 310
    {-0x1.3fed9534556d4p-1, -0x1.8fbcca3ef940dp-1},  // 311
    {-0x1.44cf325091dd6p-1, -0x1.8bc806b151741p-1},  // 312
    {-0x1.49a449b9b0939p-1, -0x1.87c400fba2ebfp-1},  // 313
    {-0x1.4e6cabbe3e5e9p-1, -0x1.83b0e0bff976ep-1},  // 314
    {-0x1.5328292a35596p-1, -0x1.7f8ece3571771p-1},  // 315
    {-0x1.57d69348cecap-1, -0x1.7b5df226aafafp-1},   // 316
    {-0x1.5c77bbe65018cp-1, -0x1.771e75f037261p-1},  // 317
    {-0x1.610b7551d2cdfp-1, -0x1.72d0837efff96p-1},  // 318
    {-0x1.6591925f0783dp-1, -0x1.6e74454eaa8afp-1},  // 319
    {-0x1.6a09e667f3bcdp-1, -0x1.6a09e667f3bcdp-1},  // 320
    {-0x1.6e74454eaa8afp-1, -0x1.6591925f0783dp-1},  // 321
    {-0x1.72d0837efff96p-1, -0x1.610b7551d2cdfp-1},  // 322
    {-0x1.771e75f037261p-1, -0x1.5c77bbe65018cp-1},  // 323
    {-0x1.7b5df226aafafp-1, -0x1.57d69348cecap-1},   // 324
    {-0x1.7f8ece3571771p-1, -0x1.5328292a35596p-1},  // 325
    {-0x1.83b0e0bff976ep-1, -0x1.4e6cabbe3e5e9p-1},  // 326
    {-0x1.87c400fba2ebfp-1, -0x1.49a449b9b0939p-1},  // 327
    {-0x1.8bc806b151741p-1, -0x1.44cf325091dd6p-1},  // 328
    {-0x1.8fbcca3ef940dp-1, -0x1.3fed9534556d4p-1},  // 329
    {-0x1.93a22499263fbp-1, -0x1.3affa292050b9p-1},  // 330
    {-0x1.9777ef4c7d742p-1, -0x1.36058b10659f3p-1},  // 331
    {-0x1.9b3e047f38741p-1, -0x1.30ff7fce17035p-1},  // 332
    {-0x1.9ef43ef29af94p-1, -0x1.2bedb25faf3eap-1},  // 333
    {-0x1.a29a7a0462782p-1, -0x1.26d054cdd12dfp-1},  // 334
    {-0x1.a63091b02fae2p-1, -0x1.21a799933eb59p-1},  // 335
    {-0x1.a9b66290ea1a3p-1, -0x1.1c73b39ae68c8p-1},  // 336
    {-0x1.ad2bc9e21d511p-1, -0x1.1734d63dedb49p-1},  // 337
    {-0x1.b090a581502p-1, -0x1.11eb3541b4b23p-1},    // 338
    {-0x1.b3e4d3ef55712p-1, -0x1.0c9704d5d898fp-1},  // 339
    {-0x1.b728345196e3ep-1, -0x1.073879922ffeep-1},  // 340
    {-0x1.ba5aa673590d2p-1, -0x1.01cfc874c3eb7p-1},  // 341
    {-0x1.bd7c0ac6f952ap-1, -0x1.f8ba4dbf89abap-2},  // 342
    {-0x1.c08c426725549p-1, -0x1.edc1952ef78d6p-2},  // 343
    {-0x1.c38b2f180bdb1p-1, -0x1.e2b5d3806f63bp-2},  // 344
    {-0x1.c678b3488739bp-1, -0x1.d79775b86e389p-2},  // 345
    {-0x1.c954b213411f5p-1, -0x1.cc66e9931c45ep-2},  // 346
    {-0x1.cc1f0f3fcfc5cp-1, -0x1.c1249d8011ee7p-2},  // 347
    {-0x1.ced7af43cc773p-1, -0x1.b5d1009e15ccp-2},   // 348
    {-0x1.d17e7743e35dcp-1, -0x1.aa6c82b6d3fcap-2},  // 349
    {-0x1.d4134d14dc93ap-1, -0x1.9ef7943a8ed8ap-2},  // 350
    {-0x1.d696173c9e68bp-1, -0x1.9372a63bc93d7p-2},  // 351
    {-0x1.d906bcf328d46p-1, -0x1.87de2a6aea963p-2},  // 352
    {-0x1.db6526238a09bp-1, -0x1.7c3a9311dcce7p-2},  // 353
    {-0x1.ddb13b6ccc23cp-1, -0x1.7088530fa459fp-2},  // 354
    {-0x1.dfeae622dbe2bp-1, -0x1.64c7ddd3f27c6p-2},  // 355
    {-0x1.e212104f686e5p-1, -0x1.58f9a75ab1fddp-2},  // 356
    {-0x1.e426a4b2bc17ep-1, -0x1.4d1e24278e76ap-2},  // 357
    {-0x1.e6288ec48e112p-1, -0x1.4135c94176601p-2},  // 358
    {-0x1.e817bab4cd10dp-1, -0x1.35410c2e18152p-2},  // 359
    {-0x1.e9f4156c62ddap-1, -0x1.294062ed59f06p-2},  // 360
    {-0x1.ebbd8c8df0b74p-1, -0x1.1d3443f4cdb3ep-2},  // 361
    {-0x1.ed740e7684963p-1, -0x1.111d262b1f677p-2},  // 362
    {-0x1.ef178a3e473c2p-1, -0x1.04fb80e37fdaep-2},  // 363
    {-0x1.f0a7efb9230d7p-1, -0x1.f19f97b215f1bp-3},  // 364
    {-0x1.f2252f7763adap-1, -0x1.d934fe5454311p-3},  // 365
    {-0x1.f38f3ac64e589p-1, -0x1.c0b826a7e4f63p-3},  // 366
    {-0x1.f4e603b0b2f2dp-1, -0x1.a82a025b00451p-3},  // 367
    {-0x1.f6297cff75cbp-1, -0x1.8f8b83c69a60bp-3},   // 368
    {-0x1.f7599a3a12077p-1, -0x1.76dd9de50bf31p-3},  // 369
    {-0x1.f8764fa714ba9p-1, -0x1.5e214448b3fc6p-3},  // 370
    {-0x1.f97f924c9099bp-1, -0x1.45576b1293e5ap-3},  // 371
    {-0x1.fa7557f08a517p-1, -0x1.2c8106e8e613ap-3},  // 372
    {-0x1.fb5797195d741p-1, -0x1.139f0cedaf577p-3},  // 373
    {-0x1.fc26470e19fd3p-1, -0x1.f564e56a9730ep-4},  // 374
    {-0x1.fce15fd6da67bp-1, -0x1.c3785c79ec2d5p-4},  // 375
    {-0x1.fd88da3d12526p-1, -0x1.917a6bc29b42cp-4},  // 376
    {-0x1.fe1cafcbd5b09p-1, -0x1.5f6d00a9aa419p-4},  // 377
    {-0x1.fe9cdad01883ap-1, -0x1.2d52092ce19f6p-4},  // 378
    {-0x1.ff095658e71adp-1, -0x1.f656e79f820ep-5},   // 379
    {-0x1.ff621e3796d7ep-1, -0x1.91f65f10dd814p-5},  // 380
    {-0x1.ffa72effef75dp-1, -0x1.2d865759455cdp-5},  // 381
    {-0x1.ffd886084cd0dp-1, -0x1.92155f7a3667ep-6},  // 382
    {-0x1.fff62169b92dbp-1, -0x1.921d1fcdec784p-7},  // 383
    {-0x1p+0, 0x0p+0},                               // 384
    {-0x1.fff62169b92dbp-1, 0x1.921d1fcdec784p-7},   // 385
    {-0x1.ffd886084cd0dp-1, 0x1.92155f7a3667ep-6},   // 386
    {-0x1.ffa72effef75dp-1, 0x1.2d865759455cdp-5},   // 387
    {-0x1.ff621e3796d7ep-1, 0x1.91f65f10dd814p-5},   // 388
    {-0x1.ff095658e71adp-1, 0x1.f656e79f820ep-5},    // 389
    {-0x1.fe9cdad01883ap-1, 0x1.2d52092ce19f6p-4},   // 390
    {-0x1.fe1cafcbd5b09p-1, 0x1.5f6d00a9aa419p-4},   // 391
    {-0x1.fd88da3d12526p-1, 0x1.917a6bc29b42cp-4},   // 392
    {-0x1.fce15fd6da67bp-1, 0x1.c3785c79ec2d5p-4},   // 393
    {-0x1.fc26470e19fd3p-1, 0x1.f564e56a9730ep-4},   // 394
    {-0x1.fb5797195d741p-1, 0x1.139f0cedaf577p-3},   // 395
    {-0x1.fa7557f08a517p-1, 0x1.2c8106e8e613ap-3},   // 396
    {-0x1.f97f924c9099bp-1, 0x1.45576b1293e5ap-3},   // 397
    {-0x1.f8764fa714ba9p-1, 0x1.5e214448b3fc6p-3},   // 398
    {-0x1.f7599a3a12077p-1, 0x1.76dd9de50bf31p-3},   // 399
    {-0x1.f6297cff75cbp-1, 0x1.8f8b83c69a60bp-3},    // 400
    {-0x1.f4e603b0b2f2dp-1, 0x1.a82a025b00451p-3},   // 401
    {-0x1.f38f3ac64e589p-1, 0x1.c0b826a7e4f63p-3},   // 402
    {-0x1.f2252f7763adap-1, 0x1.d934fe5454311p-3},   // 403
    {-0x1.f0a7efb9230d7p-1, 0x1.f19f97b215f1bp-3},   // 404
    {-0x1.ef178a3e473c2p-1, 0x1.04fb80e37fdaep-2},   // 405
    {-0x1.ed740e7684963p-1, 0x1.111d262b1f677p-2},   // 406
    {-0x1.ebbd8c8df0b74p-1, 0x1.1d3443f4cdb3ep-2},   // 407
    {-0x1.e9f4156c62ddap-1, 0x1.294062ed59f06p-2},   // 408
    {-0x1.e817bab4cd10dp-1, 0x1.35410c2e18152p-2},   // 409
    {-0x1.e6288ec48e112p-1, 0x1.4135c94176601p-2},   // 410
    {-0x1.e426a4b2bc17ep-1, 0x1.4d1e24278e76ap-2},   // 411
    {-0x1.e212104f686e5p-1, 0x1.58f9a75ab1fddp-2},   // 412
    {-0x1.dfeae622dbe2bp-1, 0x1.64c7ddd3f27c6p-2},   // 413
    {-0x1.ddb13b6ccc23cp-1, 0x1.7088530fa459fp-2},   // 414
    {-0x1.db6526238a09bp-1, 0x1.7c3a9311dcce7p-2},   // 415
    {-0x1.d906bcf328d46p-1, 0x1.87de2a6aea963p-2},   // 416
    {-0x1.d696173c9e68bp-1, 0x1.9372a63bc93d7p-2},   // 417
    {-0x1.d4134d14dc93ap-1, 0x1.9ef7943a8ed8ap-2},   // 418
    {-0x1.d17e7743e35dcp-1, 0x1.aa6c82b6d3fcap-2},   // 419
    {-0x1.ced7af43cc773p-1, 0x1.b5d1009e15ccp-2},    // 420
    {-0x1.cc1f0f3fcfc5cp-1, 0x1.c1249d8011ee7p-2},   // 421
    {-0x1.c954b213411f5p-1, 0x1.cc66e9931c45ep-2},   // 422
    {-0x1.c678b3488739bp-1, 0x1.d79775b86e389p-2},   // 423
    {-0x1.c38b2f180bdb1p-1, 0x1.e2b5d3806f63bp-2},   // 424
    {-0x1.c08c426725549p-1, 0x1.edc1952ef78d6p-2},   // 425
    {-0x1.bd7c0ac6f952ap-1, 0x1.f8ba4dbf89abap-2},   // 426
    {-0x1.ba5aa673590d2p-1, 0x1.01cfc874c3eb7p-1},   // 427
    {-0x1.b728345196e3ep-1, 0x1.073879922ffeep-1},   // 428
    {-0x1.b3e4d3ef55712p-1, 0x1.0c9704d5d898fp-1},   // 429
    {-0x1.b090a581502p-1, 0x1.11eb3541b4b23p-1},     // 430
    {-0x1.ad2bc9e21d511p-1, 0x1.1734d63dedb49p-1},   // 431
    {-0x1.a9b66290ea1a3p-1, 0x1.1c73b39ae68c8p-1},   // 432
    {-0x1.a63091b02fae2p-1, 0x1.21a799933eb59p-1},   // 433
    {-0x1.a29a7a0462782p-1, 0x1.26d054cdd12dfp-1},   // 434
    {-0x1.9ef43ef29af94p-1, 0x1.2bedb25faf3eap-1},   // 435
    {-0x1.9b3e047f38741p-1, 0x1.30ff7fce17035p-1},   // 436
    {-0x1.9777ef4c7d742p-1, 0x1.36058b10659f3p-1},   // 437
    {-0x1.93a22499263fbp-1, 0x1.3affa292050b9p-1},   // 438
    {-0x1.8fbcca3ef940dp-1, 0x1.3fed9534556d4p-1},   // 439
    {-0x1.8bc806b151741p-1, 0x1.44cf325091dd6p-1},   // 440
    {-0x1.87c400fba2ebfp-1, 0x1.49a449b9b0939p-1},   // 441
    {-0x1.83b0e0bff976ep-1, 0x1.4e6cabbe3e5e9p-1},   // 442
    {-0x1.7f8ece3571771p-1, 0x1.5328292a35596p-1},   // 443
    {-0x1.7b5df226aafafp-1, 0x1.57d69348cecap-1},    // 444
    {-0x1.771e75f037261p-1, 0x1.5c77bbe65018cp-1},   // 445
    {-0x1.72d0837efff96p-1, 0x1.610b7551d2cdfp-1},   // 446
    {-0x1.6e74454eaa8afp-1, 0x1.6591925f0783dp-1},   // 447
    {-0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bcdp-1},   // 448
    {-0x1.6591925f0783dp-1, 0x1.6e74454eaa8afp-1},   // 449
    {-0x1.610b7551d2cdfp-1, 0x1.72d0837efff96p-1},   // 450
    {-0x1.5c77bbe65018cp-1, 0x1.771e75f037261p-1},   // 451
    {-0x1.57d69348cecap-1, 0x1.7b5df226aafafp-1},    // 452
    {-0x1.5328292a35596p-1, 0x1.7f8ece3571771p-1},   // 453
    {-0x1.4e6cabbe3e5e9p-1, 0x1.83b0e0bff976ep-1},   // 454
    {-0x1.49a449b9b0939p-1, 0x1.87c400fba2ebfp-1},   // 455
    {-0x1.44cf325091dd6p-1, 0x1.8bc806b151741p-1},   // 456
    {-0x1.3fed9534556d4p-1, 0x1.8fbcca3ef940dp-1},   // 457
    {-0x1.3affa292050b9p-1, 0x1.93a22499263fbp-1},   // 458
    {-0x1.36058b10659f3p-1, 0x1.9777ef4c7d742p-1},   // 459
    {-0x1.30ff7fce17035p-1, 0x1.9b3e047f38741p-1},   // 460
    {-0x1.2bedb25faf3eap-1, 0x1.9ef43ef29af94p-1},   // 461
    {-0x1.26d054cdd12dfp-1, 0x1.a29a7a0462782p-1},   // 462
    {-0x1.21a799933eb59p-1, 0x1.a63091b02fae2p-1},   // 463
    {-0x1.1c73b39ae68c8p-1, 0x1.a9b66290ea1a3p-1},   // 464
    {-0x1.1734d63dedb49p-1, 0x1.ad2bc9e21d511p-1},   // 465
    {-0x1.11eb3541b4b23p-1, 0x1.b090a581502p-1},     // 466
    {-0x1.0c9704d5d898fp-1, 0x1.b3e4d3ef55712p-1},   // 467
    {-0x1.073879922ffeep-1, 0x1.b728345196e3ep-1},   // 468
    {-0x1.01cfc874c3eb7p-1, 0x1.ba5aa673590d2p-1},   // 469
    {-0x1.f8ba4dbf89abap-2, 0x1.bd7c0ac6f952ap-1},   // 470
    {-0x1.edc1952ef78d6p-2, 0x1.c08c426725549p-1},   // 471
    {-0x1.e2b5d3806f63bp-2, 0x1.c38b2f180bdb1p-1},   // 472
    {-0x1.d79775b86e389p-2, 0x1.c678b3488739bp-1},   // 473
    {-0x1.cc66e9931c45ep-2, 0x1.c954b213411f5p-1},   // 474
    {-0x1.c1249d8011ee7p-2, 0x1.cc1f0f3fcfc5cp-1},   // 475
    {-0x1.b5d1009e15ccp-2, 0x1.ced7af43cc773p-1},    // 476
    {-0x1.aa6c82b6d3fcap-2, 0x1.d17e7743e35dcp-1},   // 477
    {-0x1.9ef7943a8ed8ap-2, 0x1.d4134d14dc93ap-1},   // 478
    {-0x1.9372a63bc93d7p-2, 0x1.d696173c9e68bp-1},   // 479
    {-0x1.87de2a6aea963p-2, 0x1.d906bcf328d46p-1},   // 480
    {-0x1.7c3a9311dcce7p-2, 0x1.db6526238a09bp-1},   // 481
    {-0x1.7088530fa459fp-2, 0x1.ddb13b6ccc23cp-1},   // 482
    {-0x1.64c7ddd3f27c6p-2, 0x1.dfeae622dbe2bp-1},   // 483
    {-0x1.58f9a75ab1fddp-2, 0x1.e212104f686e5p-1},   // 484
    {-0x1.4d1e24278e76ap-2, 0x1.e426a4b2bc17ep-1},   // 485
    {-0x1.4135c94176601p-2, 0x1.e6288ec48e112p-1},   // 486
    {-0x1.35410c2e18152p-2, 0x1.e817bab4cd10dp-1},   // 487
    {-0x1.294062ed59f06p-2, 0x1.e9f4156c62ddap-1},   // 488
    {-0x1.1d3443f4cdb3ep-2, 0x1.ebbd8c8df0b74p-1},   // 489
    {-0x1.111d262b1f677p-2, 0x1.ed740e7684963p-1},   // 490
    {-0x1.04fb80e37fdaep-2, 0x1.ef178a3e473c2p-1},   // 491
    {-0x1.f19f97b215f1bp-3, 0x1.f0a7efb9230d7p-1},   // 492
    {-0x1.d934fe5454311p-3, 0x1.f2252f7763adap-1},   // 493
    {-0x1.c0b826a7e4f63p-3, 0x1.f38f3ac64e589p-1},   // 494
    {-0x1.a82a025b00451p-3, 0x1.f4e603b0b2f2dp-1},   // 495
    {-0x1.8f8b83c69a60bp-3, 0x1.f6297cff75cbp-1},    // 496
    {-0x1.76dd9de50bf31p-3, 0x1.f7599a3a12077p-1},   // 497
    {-0x1.5e214448b3fc6p-3, 0x1.f8764fa714ba9p-1},   // 498
    {-0x1.45576b1293e5ap-3, 0x1.f97f924c9099bp-1},   // 499
    {-0x1.2c8106e8e613ap-3, 0x1.fa7557f08a517p-1},   // 500
    {-0x1.139f0cedaf577p-3, 0x1.fb5797195d741p-1},   // 501
    {-0x1.f564e56a9730ep-4, 0x1.fc26470e19fd3p-1},   // 502
    {-0x1.c3785c79ec2d5p-4, 0x1.fce15fd6da67bp-1},   // 503
    {-0x1.917a6bc29b42cp-4, 0x1.fd88da3d12526p-1},   // 504
    {-0x1.5f6d00a9aa419p-4, 0x1.fe1cafcbd5b09p-1},   // 505
    {-0x1.2d52092ce19f6p-4, 0x1.fe9cdad01883ap-1},   // 506
    {-0x1.f656e79f820ep-5, 0x1.ff095658e71adp-1},    // 507
    {-0x1.91f65f10dd814p-5, 0x1.ff621e3796d7ep-1},   // 508
    {-0x1.2d865759455cdp-5, 0x1.ffa72effef75dp-1},   // 509
    {-0x1.92155f7a3667ep-6, 0x1.ffd886084cd0dp-1},   // 510
    {-0x1.921d1fcdec784p-7, 0x1.fff62169b92dbp-1},   // 511
    {0x0p+0, 0x1p+0},                                // 512
    {0x1.921d1fcdec784p-7, 0x1.fff62169b92dbp-1},    // 513
    {0x1.92155f7a3667ep-6, 0x1.ffd886084cd0dp-1},    // 514
    {0x1.2d865759455cdp-5, 0x1.ffa72effef75dp-1},    // 515
    {0x1.91f65f10dd814p-5, 0x1.ff621e3796d7ep-1},    // 516
    {0x1.f656e79f820ep-5, 0x1.ff095658e71adp-1},     // 517
    {0x1.2d52092ce19f6p-4, 0x1.fe9cdad01883ap-1},    // 518
    {0x1.5f6d00a9aa419p-4, 0x1.fe1cafcbd5b09p-1},    // 519
    {0x1.917a6bc29b42cp-4, 0x1.fd88da3d12526p-1},    // 520
    {0x1.c3785c79ec2d5p-4, 0x1.fce15fd6da67bp-1},    // 521
    {0x1.f564e56a9730ep-4, 0x1.fc26470e19fd3p-1},    // 522
    {0x1.139f0cedaf577p-3, 0x1.fb5797195d741p-1},    // 523
    {0x1.2c8106e8e613ap-3, 0x1.fa7557f08a517p-1},    // 524
    {0x1.45576b1293e5ap-3, 0x1.f97f924c9099bp-1},    // 525
    {0x1.5e214448b3fc6p-3, 0x1.f8764fa714ba9p-1},    // 526
    {0x1.76dd9de50bf31p-3, 0x1.f7599a3a12077p-1},    // 527
    {0x1.8f8b83c69a60bp-3, 0x1.f6297cff75cbp-1},     // 528
    {0x1.a82a025b00451p-3, 0x1.f4e603b0b2f2dp-1},    // 529
    {0x1.c0b826a7e4f63p-3, 0x1.f38f3ac64e589p-1},    // 530
    {0x1.d934fe5454311p-3, 0x1.f2252f7763adap-1},    // 531
    {0x1.f19f97b215f1bp-3, 0x1.f0a7efb9230d7p-1},    // 532
    {0x1.04fb80e37fdaep-2, 0x1.ef178a3e473c2p-1},    // 533
    {0x1.111d262b1f677p-2, 0x1.ed740e7684963p-1},    // 534
    {0x1.1d3443f4cdb3ep-2, 0x1.ebbd8c8df0b74p-1},    // 535
    {0x1.294062ed59f06p-2, 0x1.e9f4156c62ddap-1},    // 536
    {0x1.35410c2e18152p-2, 0x1.e817bab4cd10dp-1},    // 537
    {0x1.4135c94176601p-2, 0x1.e6288ec48e112p-1},    // 538
    {0x1.4d1e24278e76ap-2, 0x1.e426a4b2bc17ep-1},    // 539
    {0x1.58f9a75ab1fddp-2, 0x1.e212104f686e5p-1},    // 540
    {0x1.64c7ddd3f27c6p-2, 0x1.dfeae622dbe2bp-1},    // 541
    {0x1.7088530fa459fp-2, 0x1.ddb13b6ccc23cp-1},    // 542
    {0x1.7c3a9311dcce7p-2, 0x1.db6526238a09bp-1},    // 543
    {0x1.87de2a6aea963p-2, 0x1.d906bcf328d46p-1},    // 544
    {0x1.9372a63bc93d7p-2, 0x1.d696173c9e68bp-1},    // 545
    {0x1.9ef7943a8ed8ap-2, 0x1.d4134d14dc93ap-1},    // 546
    {0x1.aa6c82b6d3fcap-2, 0x1.d17e7743e35dcp-1},    // 547
    {0x1.b5d1009e15ccp-2, 0x1.ced7af43cc773p-1},     // 548
    {0x1.c1249d8011ee7p-2, 0x1.cc1f0f3fcfc5cp-1},    // 549
    {0x1.cc66e9931c45ep-2, 0x1.c954b213411f5p-1},    // 550
    {0x1.d79775b86e389p-2, 0x1.c678b3488739bp-1},    // 551
    {0x1.e2b5d3806f63bp-2, 0x1.c38b2f180bdb1p-1},    // 552
    {0x1.edc1952ef78d6p-2, 0x1.c08c426725549p-1},    // 553
    {0x1.f8ba4dbf89abap-2, 0x1.bd7c0ac6f952ap-1},    // 554
    {0x1.01cfc874c3eb7p-1, 0x1.ba5aa673590d2p-1},    // 555
    {0x1.073879922ffeep-1, 0x1.b728345196e3ep-1},    // 556
    {0x1.0c9704d5d898fp-1, 0x1.b3e4d3ef55712p-1},    // 557
    {0x1.11eb3541b4b23p-1, 0x1.b090a581502p-1},      // 558
    {0x1.1734d63dedb49p-1, 0x1.ad2bc9e21d511p-1},    // 559
    {0x1.1c73b39ae68c8p-1, 0x1.a9b66290ea1a3p-1},    // 560
    {0x1.21a799933eb59p-1, 0x1.a63091b02fae2p-1},    // 561
    {0x1.26d054cdd12dfp-1, 0x1.a29a7a0462782p-1},    // 562
    {0x1.2bedb25faf3eap-1, 0x1.9ef43ef29af94p-1},    // 563
    {0x1.30ff7fce17035p-1, 0x1.9b3e047f38741p-1},    // 564
    {0x1.36058b10659f3p-1, 0x1.9777ef4c7d742p-1},    // 565
    {0x1.3affa292050b9p-1, 0x1.93a22499263fbp-1},    // 566
    {0x1.3fed9534556d4p-1, 0x1.8fbcca3ef940dp-1},    // 567
    {0x1.44cf325091dd6p-1, 0x1.8bc806b151741p-1},    // 568
    {0x1.49a449b9b0939p-1, 0x1.87c400fba2ebfp-1},    // 569
    {0x1.4e6cabbe3e5e9p-1, 0x1.83b0e0bff976ep-1},    // 570
    {0x1.5328292a35596p-1, 0x1.7f8ece3571771p-1},    // 571
    {0x1.57d69348cecap-1, 0x1.7b5df226aafafp-1},     // 572
    {0x1.5c77bbe65018cp-1, 0x1.771e75f037261p-1},    // 573
    {0x1.610b7551d2cdfp-1, 0x1.72d0837efff96p-1},    // 574
    {0x1.6591925f0783dp-1, 0x1.6e74454eaa8afp-1},    // 575
    {0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bcdp-1},    // 576
    {0x1.6e74454eaa8afp-1, 0x1.6591925f0783dp-1},    // 577
    {0x1.72d0837efff96p-1, 0x1.610b7551d2cdfp-1},    // 578
    {0x1.771e75f037261p-1, 0x1.5c77bbe65018cp-1},    // 579
    {0x1.7b5df226aafafp-1, 0x1.57d69348cecap-1},     // 580
    {0x1.7f8ece3571771p-1, 0x1.5328292a35596p-1},    // 581
    {0x1.83b0e0bff976ep-1, 0x1.4e6cabbe3e5e9p-1},    // 582
    {0x1.87c400fba2ebfp-1, 0x1.49a449b9b0939p-1},    // 583
    {0x1.8bc806b151741p-1, 0x1.44cf325091dd6p-1},    // 584
    {0x1.8fbcca3ef940dp-1, 0x1.3fed9534556d4p-1},    // 585
    {0x1.93a22499263fbp-1, 0x1.3affa292050b9p-1},    // 586
    {0x1.9777ef4c7d742p-1, 0x1.36058b10659f3p-1},    // 587
    {0x1.9b3e047f38741p-1, 0x1.30ff7fce17035p-1},    // 588
    {0x1.9ef43ef29af94p-1, 0x1.2bedb25faf3eap-1},    // 589
    {0x1.a29a7a0462782p-1, 0x1.26d054cdd12dfp-1},    // 590
    {0x1.a63091b02fae2p-1, 0x1.21a799933eb59p-1},    // 591
    {0x1.a9b66290ea1a3p-1, 0x1.1c73b39ae68c8p-1},    // 592
    {0x1.ad2bc9e21d511p-1, 0x1.1734d63dedb49p-1},    // 593
    {0x1.b090a581502p-1, 0x1.11eb3541b4b23p-1},      // 594
    {0x1.b3e4d3ef55712p-1, 0x1.0c9704d5d898fp-1},    // 595
    {0x1.b728345196e3ep-1, 0x1.073879922ffeep-1},    // 596
    {0x1.ba5aa673590d2p-1, 0x1.01cfc874c3eb7p-1},    // 597
    {0x1.bd7c0ac6f952ap-1, 0x1.f8ba4dbf89abap-2},    // 598
    {0x1.c08c426725549p-1, 0x1.edc1952ef78d6p-2},    // 599
    {0x1.c38b2f180bdb1p-1, 0x1.e2b5d3806f63bp-2},    // 600
    {0x1.c678b3488739bp-1, 0x1.d79775b86e389p-2},    // 601
    {0x1.c954b213411f5p-1, 0x1.cc66e9931c45ep-2},    // 602
    {0x1.cc1f0f3fcfc5cp-1, 0x1.c1249d8011ee7p-2},    // 603
    {0x1.ced7af43cc773p-1, 0x1.b5d1009e15ccp-2},     // 604
    {0x1.d17e7743e35dcp-1, 0x1.aa6c82b6d3fcap-2},    // 605
    {0x1.d4134d14dc93ap-1, 0x1.9ef7943a8ed8ap-2},    // 606
    {0x1.d696173c9e68bp-1, 0x1.9372a63bc93d7p-2},    // 607
    {0x1.d906bcf328d46p-1, 0x1.87de2a6aea963p-2},    // 608
    {0x1.db6526238a09bp-1, 0x1.7c3a9311dcce7p-2},    // 609
    {0x1.ddb13b6ccc23cp-1, 0x1.7088530fa459fp-2},    // 610
    {0x1.dfeae622dbe2bp-1, 0x1.64c7ddd3f27c6p-2},    // 611
    {0x1.e212104f686e5p-1, 0x1.58f9a75ab1fddp-2},    // 612
    {0x1.e426a4b2bc17ep-1, 0x1.4d1e24278e76ap-2},    // 613
    {0x1.e6288ec48e112p-1, 0x1.4135c94176601p-2},    // 614
    {0x1.e817bab4cd10dp-1, 0x1.35410c2e18152p-2},    // 615
    {0x1.e9f4156c62ddap-1, 0x1.294062ed59f06p-2},    // 616
    {0x1.ebbd8c8df0b74p-1, 0x1.1d3443f4cdb3ep-2},    // 617
    {0x1.ed740e7684963p-1, 0x1.111d262b1f677p-2},    // 618
    {0x1.ef178a3e473c2p-1, 0x1.04fb80e37fdaep-2},    // 619
    {0x1.f0a7efb9230d7p-1, 0x1.f19f97b215f1bp-3},    // 620
    {0x1.f2252f7763adap-1, 0x1.d934fe5454311p-3},    // 621
    {0x1.f38f3ac64e589p-1, 0x1.c0b826a7e4f63p-3},    // 622
    {0x1.f4e603b0b2f2dp-1, 0x1.a82a025b00451p-3},    // 623
    {0x1.f6297cff75cbp-1, 0x1.8f8b83c69a60bp-3},     // 624
    {0x1.f7599a3a12077p-1, 0x1.76dd9de50bf31p-3},    // 625
    {0x1.f8764fa714ba9p-1, 0x1.5e214448b3fc6p-3},    // 626
    {0x1.f97f924c9099bp-1, 0x1.45576b1293e5ap-3},    // 627
    {0x1.fa7557f08a517p-1, 0x1.2c8106e8e613ap-3},    // 628
    {0x1.fb5797195d741p-1, 0x1.139f0cedaf577p-3},    // 629
    {0x1.fc26470e19fd3p-1, 0x1.f564e56a9730ep-4},    // 630
    {0x1.fce15fd6da67bp-1, 0x1.c3785c79ec2d5p-4},    // 631
    {0x1.fd88da3d12526p-1, 0x1.917a6bc29b42cp-4},    // 632
    {0x1.fe1cafcbd5b09p-1, 0x1.5f6d00a9aa419p-4},    // 633
    {0x1.fe9cdad01883ap-1, 0x1.2d52092ce19f6p-4},    // 634
    {0x1.ff095658e71adp-1, 0x1.f656e79f820ep-5},     // 635
    {0x1.ff621e3796d7ep-1, 0x1.91f65f10dd814p-5},    // 636
    {0x1.ffa72effef75dp-1, 0x1.2d865759455cdp-5},    // 637
    {0x1.ffd886084cd0dp-1, 0x1.92155f7a3667ep-6},    // 638
    {0x1.fff62169b92dbp-1, 0x1.921d1fcdec784p-7},    // 639
};
