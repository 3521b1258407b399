; Test programs for the 6800-family sound interpreter, run one after the other from reset:
; a CRC-16/CCITT, 8 x 8 multiplications by shift and add, a bubble sort and a recursive Fibonacci.
; Results go to fixed RAM addresses that the test reads; 0xA5 at DONE marks the end.
        cpu 6800

CRC     = $0010         ; 2 bytes, big-endian
BITS    = $0012
MCAND   = $0014         ; 2 bytes
PROD    = $0016         ; 2 bytes
XSAVE   = $0018
RPTR    = $001A
SRC     = $001C
DST     = $001E
CNT     = $0020
SWAPPED = $0021
FIBRES  = $0022         ; 2 bytes
MULRES  = $0030         ; 2 bytes per product
DONE    = $0050
SORTBUF = $0100
SORTN   = 16

        * = $F000
        code
reset   lds #$07FF

; ---- CRC-16/CCITT over CRCDATA ----
        ldaa #$FF
        staa CRC
        staa CRC+1
        ldx #crcdata
crcbyte ldaa 0,x
        eora CRC
        staa CRC
        ldab #8
        stab BITS
crcbit  asl CRC+1
        rol CRC
        bcc crcnox
        ldaa CRC
        eora #$10
        staa CRC
        ldaa CRC+1
        eora #$21
        staa CRC+1
crcnox  dec BITS
        bne crcbit
        inx
        cpx #crcend
        bne crcbyte

; ---- 8 x 8 multiplications ----
        ldx #MULRES
        stx RPTR
        ldx #multab
mulnext ldaa 0,x
        staa MCAND+1
        clr MCAND
        ldab 1,x
        clr PROD
        clr PROD+1
mulbit  tstb
        beq muldone
        lsrb
        bcc mulskip
        ldaa PROD+1
        adda MCAND+1
        staa PROD+1
        ldaa PROD
        adca MCAND
        staa PROD
mulskip asl MCAND+1
        rol MCAND
        bra mulbit
muldone stx XSAVE
        ldx RPTR
        ldaa PROD
        staa 0,x
        ldab PROD+1
        stab 1,x
        inx
        inx
        stx RPTR
        ldx XSAVE
        inx
        inx
        cpx #mulend
        bne mulnext

; ---- bubble sort of SORTN bytes copied from ROM ----
        ldx #sortsrc
        stx SRC
        ldx #SORTBUF
        stx DST
        ldaa #SORTN
        staa CNT
copy    ldx SRC
        ldaa 0,x
        inx
        stx SRC
        ldx DST
        staa 0,x
        inx
        stx DST
        dec CNT
        bne copy
outer   clr SWAPPED
        ldx #SORTBUF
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

; ---- recursive Fibonacci: FIBRES = fib(15) ----
        clr FIBRES
        clr FIBRES+1
        ldaa #15
        bsr fib

        ldaa #$A5
        staa DONE
idle    bra idle

; fib(A): adds fib(A) to FIBRES
fib     cmpa #2
        bcc fibrec
        adda FIBRES+1
        staa FIBRES+1
        bcc fibret
        inc FIBRES
fibret  rts
fibrec  psha
        deca
        bsr fib
        pula
        suba #2
        bsr fib
        rts

crcdata db $31,$32,$33,$34,$35,$36,$37,$38,$39
crcend  = *
multab  db 0,0, 1,255, 255,255, 12,11, 200,3, 128,2, 17,15, 99,100
mulend  = *
sortsrc db 200,3,77,77,0,255,128,127,1,64,32,250,9,160,45,90

        * = $FFF8
        dw idle
        * = $FFFE
        dw reset
