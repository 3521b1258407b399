; The sound program of the classics module's demo cartridges (one program for the three 6809 games):
; a square wave on the DAC whose half-period follows the last command, with a level stepped by it.
; Reset plays a low hum; a command c restarts at the interrupt vector (nothing stacked) and retunes.
        cpu 6800

DAC     = $0400
CMD     = $0402
PERIOD  = $0010
LEVEL   = $0011
SWING   = $0012

        * = $F000
        code
reset   lds #$007F
        ldaa #40
        staa PERIOD
        ldaa #$20
        staa SWING
        clr LEVEL
idle    ldaa LEVEL
        eora SWING      ; toggle between 0 and the swing
        staa LEVEL
        coma            ; the DAC is inverted on output: 255 - value
        staa DAC
        ldab PERIOD
wait    decb
        bne wait
        bra idle

irq     lds #$007F      ; a command restarts here; the stack is set up again
        ldaa CMD
        anda #$0F
        asla
        asla
        adda #6
        staa PERIOD     ; half-period 6 + 4c loops
        ldaa CMD
        asla
        asla
        asla
        oraa #$40
        staa SWING      ; a louder swing for higher commands
        clr LEVEL
        bra idle

        * = $FFF8
        dw irq
        * = $FFFE
        dw reset
