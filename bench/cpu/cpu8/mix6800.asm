; Mixed 6800 workload for the sound interpreter's benchmark: per pass an LCG fill of 256 bytes, a
; bitwise CRC-16/CCITT over them, a bubble sort of 32 of them and shift-and-add multiplications through
; subroutine calls. 40 passes, then 0xA5 at DONE. Only instructions that cost cycles are used, so a
; stepped run counts one instruction a step.
        cpu 6800

CRC     = $0010
BITS    = $0012
SEED    = $0013
PASS    = $0014
CNT     = $0015
SWAPPED = $0016
MCAND   = $0018
PROD    = $001A
DONE    = $0050
BUF     = $0100
SORTN   = 32

        * = $F000
        code
reset   lds #$07FF
        ldaa #40
        staa PASS
        ; ---- LCG fill ----
again   ldx #BUF
        ldaa PASS
fill    staa 0,x
        asla
        adda PASS
        eora #$5A
        inx
        cpx #BUF+256
        bne fill
        ; ---- CRC-16 ----
        ldaa #$FF
        staa CRC
        staa CRC+1
        ldx #BUF
crcbyte ldaa 0,x
        eora CRC
        staa CRC
        ldab #8
crcbit  asl CRC+1
        rol CRC
        bcc crcnox
        ldaa CRC
        eora #$10
        staa CRC
        ldaa CRC+1
        eora #$21
        staa CRC+1
crcnox  decb
        bne crcbit
        inx
        cpx #BUF+256
        bne crcbyte
        ; ---- bubble sort of the first SORTN bytes ----
outer   clr SWAPPED
        ldx #BUF
        ldab #SORTN-1
inner   ldaa 0,x
        cmpa 1,x
        bls noswap
        psha
        ldaa 1,x
        staa 0,x
        pula
        staa 1,x
        inc SWAPPED
noswap  inx
        decb
        bne inner
        tst SWAPPED
        bne outer
        ; ---- multiplications through a subroutine ----
        ldx #BUF
mulloop ldaa 0,x
        ldab 1,x
        jsr mul8
        inx
        cpx #BUF+32
        bne mulloop
        dec PASS
        beq finish
        jmp again
finish  ldaa #$A5
        staa DONE
idle    bra idle

; A x B -> PROD (16 bits)
mul8    staa MCAND+1
        clr MCAND
        clr PROD
        clr PROD+1
mbit    tstb
        beq mdone
        lsrb
        bcc mskip
        ldaa PROD+1
        adda MCAND+1
        staa PROD+1
        ldaa PROD
        adca MCAND
        staa PROD
mskip   asl MCAND+1
        rol MCAND
        bra mbit
mdone   rts

        * = $FFF8
        dw idle
        * = $FFFE
        dw reset
