# A live library built for 32-bit x86, which a 64-bit process must fail to load. Both spellings of
# the export, so that only the word size keeps it from serving. Assembled as ELF or PE alike.
    .text
    .globl nimbrel_live_initialize
    .globl _nimbrel_live_initialize
nimbrel_live_initialize:
_nimbrel_live_initialize:
    xorl %eax, %eax
    ret
